// What the sources ask the bundle for, read from the source text: the string
// literals of src/ (comments left out), the strings tables, the built bundle's
// files. Shared by the bundle's tests.
#pragma once

#include "platform/LocalizedStrings.h"

#include <QImage>
#include <QRegularExpression>
#include <QString>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace bundlescan {

// Every match of re in text: the whole match first, then its captures.
inline std::vector<std::vector<std::string>> findAll(const std::string& text, const QRegularExpression& re)
{
    std::vector<std::vector<std::string>> found;
    auto it = re.globalMatch(QString::fromStdString(text));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        std::vector<std::string> groups;
        for (int i = 0; i <= m.lastCapturedIndex(); ++i)
            groups.push_back(m.captured(i).toStdString());
        found.push_back(std::move(groups));
    }
    return found;
}

inline bool containsMatch(const std::string& text, const QRegularExpression& re)
{
    return re.match(QString::fromStdString(text)).hasMatch();
}

inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The source text with its comments blanked, literals kept.
inline std::string withoutComments(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos)
                break;
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
            out += ' ';
        } else if (c == '"' || c == '\'') {
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != c && text[j] != '\n')
                j += text[j] == '\\' ? 2 : 1;
            out.append(text, i, std::min(j + 1, text.size()) - i);
            i = j + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

struct SourceFile {
    std::string path; // relative to the checkout
    std::string code; // comments blanked
};

inline const std::vector<SourceFile>& sources()
{
    static const std::vector<SourceFile> files = [] {
        std::vector<SourceFile> list;
        const std::filesystem::path root(RODOZIDI_TEST_SOURCE_DIR);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "src")) {
            const auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                list.push_back({ std::filesystem::relative(entry.path(), root).string(),
                                 withoutComments(readText(entry.path())) });
        }
        return list;
    }();
    return files;
}

// Every capture of `pattern` on the source lines that hold `hint` (the
// regular expression runs on those lines only, which keeps the scan fast),
// with the files it came from.
inline std::map<std::string, std::set<std::string>> matches(const std::string& hint, const std::string& pattern)
{
    const QRegularExpression re(QString::fromStdString(pattern));
    std::map<std::string, std::set<std::string>> found;
    for (const SourceFile& file : sources()) {
        for (std::size_t at = file.code.find(hint); at != std::string::npos; at = file.code.find(hint, at + 1)) {
            const std::size_t begin = file.code.rfind('\n', at) + 1; // 0 when there is none
            std::size_t end = file.code.find('\n', at);
            end = end == std::string::npos ? file.code.size() : end;
            const std::string line = file.code.substr(begin, end - begin);
            for (const auto& m : findAll(line, re))
                found[m.at(1)].insert(file.path);
            at = end;
        }
    }
    return found;
}

inline std::map<std::string, std::string> stringsTable(const std::string& language)
{
    const auto path = std::filesystem::path(RODOZIDI_TEST_SOURCE_DIR) / "resources" / "strings" / (language + ".strings");
    auto table = rodozidi::LocalizedStrings::parse(readText(path));
    return table ? *table : std::map<std::string, std::string> {};
}

// File names of the built bundle, in every folder, and where they are.
inline const std::map<std::string, std::filesystem::path>& bundleIndex()
{
    static const std::map<std::string, std::filesystem::path> index = [] {
        std::map<std::string, std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(RODOZIDI_TEST_BUNDLE))
            if (entry.is_regular_file())
                files.emplace(entry.path().filename().string(), entry.path());
        return files;
    }();
    return index;
}

inline const std::set<std::string>& bundleFiles()
{
    static const std::set<std::string> names = [] {
        std::set<std::string> list;
        for (const auto& [name, path] : bundleIndex())
            list.insert(name);
        return list;
    }();
    return names;
}

inline std::filesystem::path bundlePath(const std::string& file)
{
    const auto it = bundleIndex().find(file);
    return it == bundleIndex().end() ? std::filesystem::path {} : it->second;
}

// An image as the program finds it: the 2x picture, else the 1x one.
inline bool hasImage(const std::string& name)
{
    const auto dot = name.rfind('.');
    const std::string twice = name.substr(0, dot) + "@2x" + name.substr(dot);
    return bundleFiles().count(name) || bundleFiles().count(twice);
}

// Where the contact sheets and other pictures for a person go.
inline std::filesystem::path screenshotFolder(const std::string& sub)
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / sub;
    std::filesystem::create_directories(dir);
    return dir;
}

// A picture at the top of the built bundle, by file name.
inline QImage topImage(const std::string& name)
{
    return QImage(QStringLiteral(RODOZIDI_TEST_BUNDLE "/") + QString::fromStdString(name));
}

} // namespace bundlescan
