// Checks the layering of the sources: the data layer includes nothing from the program's
// frame (app/) or from the feature folders above it, and the base layer only itself and
// the settings and utility files below everything.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString sourceFolder() { return qEnvironmentVariable("KALVIO_TEST_SOURCE_DIR") + u"/../src/"_s; }

// Every project include of the files in folder, as "file: include".
QStringList includesOf(const QString &folder)
{
    static const QRegularExpression include(
        uR"re(^\s*#\s*include\s+"([^"]+)")re"_s, QRegularExpression::MultilineOption);
    QStringList found;
    QDirIterator files(sourceFolder() + folder, { u"*.h"_s, u"*.cpp"_s }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << file.fileName().toStdString();
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();)
            found.append(file.fileName().mid(sourceFolder().size()) + u": "_s + match.next().captured(1));
    }
    return found;
}

QStringList offending(const QString &folder, const QStringList &forbiddenPrefixes)
{
    QStringList bad;
    for (const QString &line : includesOf(folder)) {
        const QString included = line.section(u": "_s, 1);
        const bool widgets = included.contains(u"widgets/"_s);
        for (const QString &prefix : forbiddenPrefixes)
            if (widgets || included.startsWith(prefix)) {
                bad.append(line);
                break;
            }
    }
    return bad;
}

TEST(LayeringTest, theDataLayerIncludesNothingAboveIt)
{
    ASSERT_FALSE(includesOf(u"data"_s).isEmpty()) << "no sources under " << sourceFolder().toStdString();
    const QStringList above { u"app/"_s, u"students/"_s, u"grids/"_s, u"ratings/"_s, u"goals/"_s, u"reports/"_s };
    EXPECT_EQ(offending(u"data"_s, above), QStringList {});
}

TEST(LayeringTest, theBaseLayerIncludesOnlyItselfAndTheFilesBelowTheData)
{
    ASSERT_FALSE(includesOf(u"base"_s).isEmpty());
    const QStringList above { u"app/"_s, u"data/"_s, u"students/"_s, u"grids/"_s, u"ratings/"_s, u"goals/"_s,
        u"reports/"_s };
    EXPECT_EQ(offending(u"base"_s, above), QStringList {});
}

} // namespace
