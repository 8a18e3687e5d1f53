// The desktop's side of opening documents: the launcher entry takes files
// of the exchange type (not every PNG: a picture without a drawing is refused),
// and the type is recognised by name and content.
#include "platform/Bundle.h"
#include "platform/Paths.h"

#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

using namespace rodozidi;

TEST(DesktopEntry, TheLauncherOpensExchangeFiles)
{
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    Bundle::reset();
    const std::string entry = Bundle::pathForResource("rodozidi", "desktop");
    ASSERT_FALSE(entry.empty());
    // Desktop files are not INI files: ";" separates list items, it starts no comment.
    std::map<QString, QString> keys;
    const auto text = Bundle::contentsOfResource("rodozidi", "desktop");
    ASSERT_TRUE(text);
    const QStringList lines = QString::fromStdString(*text).split('\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.front(), "[Desktop Entry]");
    for (const QString& line : lines) {
        const auto eq = line.indexOf('=');
        if (eq > 0)
            keys[line.left(eq)] = line.mid(eq + 1);
    }
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Exec"], "rodozidi %F") << "any number of files, as paths";
    const QStringList types = keys["MimeType"].split(';', Qt::SkipEmptyParts);
    EXPECT_TRUE(types.contains("application/x-rodozidi-qila"));
    EXPECT_FALSE(types.contains("image/png"));

    const auto xml = Bundle::contentsOfResource("rodozidi-qila", "xml");
    ASSERT_TRUE(xml);
    QXmlStreamReader reader(QByteArray::fromStdString(*xml));
    QString type, glob, magic;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            if (reader.name() == u"mime-type")
                type = reader.attributes().value("type").toString();
            else if (reader.name() == u"glob")
                glob = reader.attributes().value("pattern").toString();
            else if (reader.name() == u"match")
                magic = reader.attributes().value("value").toString();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(type, "application/x-rodozidi-qila");
    EXPECT_EQ(glob, "*.qila");
    EXPECT_EQ(magic, "Wendelo|");
}
