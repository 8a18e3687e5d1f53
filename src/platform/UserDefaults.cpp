#include "platform/UserDefaults.h"

#include "platform/Paths.h"

#include <QSettings>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace rodozidi {

namespace {

// Marks text that carries bytes, so dataForKey can tell it from an ordinary string.
constexpr const char* kDataPrefix = "@Base64:";

bool toBool(const UserDefaults::Value& v)
{
    if (auto data = std::get_if<UserDefaults::Data>(&v))
        return !data->bytes.empty();
    if (auto b = std::get_if<bool>(&v))
        return *b;
    if (auto i = std::get_if<long long>(&v))
        return *i != 0;
    if (auto d = std::get_if<double>(&v))
        return *d != 0;
    // Text is what the INI store returns, so a stored true arrives here as "1" and counts as true
    // through atoll.
    const auto& s = std::get<std::string>(v);
    return s == "true" || s == "YES" || s == "yes" || std::atoll(s.c_str()) != 0;
}

double toDouble(const UserDefaults::Value& v)
{
    if (std::holds_alternative<UserDefaults::Data>(v))
        return 0;
    if (auto b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    if (auto i = std::get_if<long long>(&v))
        return static_cast<double>(*i);
    if (auto d = std::get_if<double>(&v))
        return *d;
    const auto& s = std::get<std::string>(v);
    if (s == "true")
        return 1;
    // strtod reads a leading number and gives 0 when there is none: "12abc" is 12, "abc" is 0.
    const double d = std::strtod(s.c_str(), nullptr);
    return std::isfinite(d) ? d : 0;
}

std::string toText(const UserDefaults::Value& v)
{
    if (auto data = std::get_if<UserDefaults::Data>(&v)) {
        const QByteArray bytes(data->bytes.data(), static_cast<qsizetype>(data->bytes.size()));
        return kDataPrefix + bytes.toBase64().toStdString();
    }
    if (auto b = std::get_if<bool>(&v))
        return *b ? "1" : "0";
    if (auto i = std::get_if<long long>(&v))
        return std::to_string(*i);
    if (auto d = std::get_if<double>(&v)) {
        char buf[64];
        // Seventeen significant digits are enough for a double to survive the trip through text
        // unchanged.
        std::snprintf(buf, sizeof buf, "%.17g", *d);
        return buf;
    }
    return std::get<std::string>(v);
}

std::shared_ptr<UserDefaults>& standardSlot()
{
    static std::shared_ptr<UserDefaults> s;
    return s;
}
std::shared_ptr<UserDefaults>& sharedSlot()
{
    static std::shared_ptr<UserDefaults> s;
    return s;
}
std::mutex g_installMutex;

} // namespace

bool UserDefaults::boolForKey(const std::string& key) const
{
    auto v = get(key);
    return v && toBool(*v);
}

long long UserDefaults::integerForKey(const std::string& key) const
{
    auto v = get(key);
    if (!v)
        return 0;
    if (auto i = std::get_if<long long>(&*v))
        return *i;
    // Other types go through double and lose their fraction toward zero: "3.9" gives 3 and "-3.9"
    // gives -3. The clamp keeps the cast within range, so "1e30" gives 9000000000000000000.
    const double d = toDouble(*v);
    return static_cast<long long>(std::trunc(std::clamp(d, -9.0e18, 9.0e18)));
}

double UserDefaults::doubleForKey(const std::string& key) const
{
    auto v = get(key);
    return v ? toDouble(*v) : 0;
}

std::string UserDefaults::stringForKey(const std::string& key) const
{
    auto v = get(key);
    return v ? toText(*v) : std::string {};
}

std::string UserDefaults::dataForKey(const std::string& key) const
{
    auto v = get(key);
    if (!v)
        return {};
    if (auto data = std::get_if<Data>(&*v))
        return data->bytes;
    const std::string text = toText(*v);
    // Bytes from the INI file arrive as marked text and are decoded here. Damaged Base64 yields an
    // empty result rather than partial bytes; unmarked text is returned as it stands.
    if (text.rfind(kDataPrefix, 0) == 0) {
        const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text.substr(std::strlen(kDataPrefix))),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? decoded.decoded.toStdString() : std::string {};
    }
    return text;
}

UserDefaults& UserDefaults::standard()
{
    std::lock_guard lock(g_installMutex);
    auto& s = standardSlot();
    if (!s)
        s = std::make_shared<IniUserDefaults>(Paths::configFolder() + "/rodozidi.ini");
    // The slot owns the store, so this reference lasts only until another store is installed,
    // unless someone else holds the old one.
    return *s;
}

UserDefaults& UserDefaults::sharedSuite()
{
    std::lock_guard lock(g_installMutex);
    auto& s = sharedSlot();
    if (!s)
        s = std::make_shared<IniUserDefaults>(Paths::configFolder() + "/rodozidi-shared.ini");
    return *s;
}

void UserDefaults::installStandard(std::shared_ptr<UserDefaults> defaults)
{
    std::lock_guard lock(g_installMutex);
    // A null store empties the slot, and the next standard() call builds the INI store again.
    standardSlot() = std::move(defaults);
}

void UserDefaults::installSharedSuite(std::shared_ptr<UserDefaults> defaults)
{
    std::lock_guard lock(g_installMutex);
    sharedSlot() = std::move(defaults);
}

void MemoryUserDefaults::removeKey(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    m_values.erase(key);
}

std::optional<UserDefaults::Value> MemoryUserDefaults::get(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    // Returns a copy made under the lock, so a later put can't change it.
    return it->second;
}

void MemoryUserDefaults::put(const std::string& key, Value value)
{
    std::lock_guard lock(m_mutex);
    m_values[key] = std::move(value);
}

struct IniUserDefaults::Impl {
    explicit Impl(const std::string& path) : settings(QString::fromStdString(path), QSettings::IniFormat) {}
    mutable std::mutex mutex;
    QSettings settings;
};

// m_path is declared before m_impl and so is ready when Impl opens the file with it.
IniUserDefaults::IniUserDefaults(std::string path) : m_path(std::move(path)), m_impl(std::make_unique<Impl>(m_path)) {}

IniUserDefaults::~IniUserDefaults() { synchronize(); }

// Keys may hold characters QSettings treats as groups; keep them flat.
static QString iniKey(const std::string& key)
{
    QString k = QString::fromStdString(key);
    // "audio/volume" becomes "audio%2Fvolume".
    k.replace('/', "%2F");
    k.replace('\\', "%5C");
    return k;
}

void IniUserDefaults::removeKey(const std::string& key)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->settings.remove(iniKey(key));
}

void IniUserDefaults::synchronize()
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->settings.sync();
}

std::optional<UserDefaults::Value> IniUserDefaults::get(const std::string& key) const
{
    std::lock_guard lock(m_impl->mutex);
    const QString k = iniKey(key);
    // The lock covers both the check and the read, so the key can't vanish between them. Absent
    // stays distinct from empty text, which hasKey relies on.
    if (!m_impl->settings.contains(k))
        return std::nullopt;
    return Value { m_impl->settings.value(k).toString().toStdString() };
}

void IniUserDefaults::put(const std::string& key, Value value)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->settings.setValue(iniKey(key), QString::fromStdString(toText(value)));
}

} // namespace rodozidi
