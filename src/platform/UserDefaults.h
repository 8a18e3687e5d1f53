// The user defaults: plain keys, an absent key reads as NO / 0 / empty.
// The standard store is an INI file under the user's config folder; the shared
// suite (the app group shared with the companion app) is a second file beside
// it, rodozidi-shared.ini. Tests use memory.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace rodozidi {

class UserDefaults {
public:
    // Bytes (a JPEG); files keep them as "@Base64:" text.
    struct Data {
        std::string bytes;
        bool operator==(const Data&) const = default;
    };
    using Value = std::variant<bool, long long, double, std::string, Data>;

    virtual ~UserDefaults() = default;

    bool boolForKey(const std::string& key) const;
    long long integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    std::string stringForKey(const std::string& key) const;
    // Empty when absent.
    std::string dataForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const { return get(key).has_value(); }

    void setBool(const std::string& key, bool v) { put(key, Value { v }); }
    void setInteger(const std::string& key, long long v) { put(key, Value { v }); }
    void setDouble(const std::string& key, double v) { put(key, Value { v }); }
    void setString(const std::string& key, const std::string& v) { put(key, Value { v }); }
    void setData(const std::string& key, const std::string& bytes) { put(key, Value { Data { bytes } }); }
    virtual void removeKey(const std::string& key) = 0;
    virtual void synchronize() {}

    // The process-wide stores. Until a store is installed, the standard one is
    // the INI file and the shared suite its sibling file.
    static UserDefaults& standard();
    static UserDefaults& sharedSuite();
    static void installStandard(std::shared_ptr<UserDefaults> defaults);
    static void installSharedSuite(std::shared_ptr<UserDefaults> defaults);

protected:
    virtual std::optional<Value> get(const std::string& key) const = 0;
    virtual void put(const std::string& key, Value value) = 0;
};

class MemoryUserDefaults final : public UserDefaults {
public:
    void removeKey(const std::string& key) override;

protected:
    std::optional<Value> get(const std::string& key) const override;
    void put(const std::string& key, Value value) override;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, Value> m_values;
};

// Values are kept as text in the file and converted on read.
class IniUserDefaults final : public UserDefaults {
public:
    explicit IniUserDefaults(std::string path);
    ~IniUserDefaults() override;
    void removeKey(const std::string& key) override;
    void synchronize() override;
    const std::string& path() const { return m_path; }

protected:
    std::optional<Value> get(const std::string& key) const override;
    void put(const std::string& key, Value value) override;

private:
    struct Impl;
    std::string m_path;
    std::unique_ptr<Impl> m_impl;
};

} // namespace rodozidi
