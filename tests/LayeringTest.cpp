// Checks the layering of the sources: no folder includes a header of a layer above its own.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString sourceFolder()
{
    return qEnvironmentVariable("KALVIO_TEST_SOURCE_DIR") + u"/../src/"_s;
}

// Every project include of the files in folder, as "file: include".
QStringList includesOf(const QString &folder)
{
    static const QRegularExpression include(uR"re(^\s*#\s*include\s+"([^"]+)")re"_s,
                                            QRegularExpression::MultilineOption);
    QStringList found;
    QDirIterator files(sourceFolder() + folder, {u"*.h"_s, u"*.cpp"_s}, QDir::Files, QDirIterator::Subdirectories);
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

// The includes of folder that name a folder outside allowed.
QStringList offending(const QString &folder, const QStringList &allowed)
{
    QStringList bad;
    for (const QString &line : includesOf(folder)) {
        const QString included = line.section(u": "_s, 1);
        if (included.contains(u'/') && !allowed.contains(included.section(u'/', 0, 0)))
            bad.append(line);
    }
    return bad;
}

const QStringList FEATURES {u"config"_s, u"students"_s, u"grids"_s, u"ratings"_s, u"goals"_s};

struct Layer
{
    QString folder;
    QStringList allowed; // the folders its files may include
};

// From the bottom: what everything uses, the database, the shared widgets, the feature
// folders (which may use each other), the forms that print what the features keep, and the
// program's frame on top of all.
const Layer LAYERS[] = {
    {u"base"_s, {u"base"_s}},
    {u"data"_s, {u"base"_s, u"data"_s}},
    {u"widgets"_s, {u"base"_s, u"data"_s, u"widgets"_s}},
    {u"config"_s, QStringList {u"base"_s, u"data"_s, u"widgets"_s} + FEATURES},
    {u"students"_s, QStringList {u"base"_s, u"data"_s, u"widgets"_s} + FEATURES},
    {u"grids"_s, QStringList {u"base"_s, u"data"_s, u"widgets"_s} + FEATURES},
    {u"ratings"_s, QStringList {u"base"_s, u"data"_s, u"widgets"_s} + FEATURES},
    {u"goals"_s, QStringList {u"base"_s, u"data"_s, u"widgets"_s} + FEATURES},
    {u"reports"_s, QStringList {u"base"_s, u"data"_s, u"widgets"_s, u"reports"_s} + FEATURES},
};

TEST(LayeringTest, noFolderIncludesALayerAboveIt)
{
    for (const Layer &layer : LAYERS) {
        SCOPED_TRACE(layer.folder.toStdString());
        ASSERT_FALSE(includesOf(layer.folder).isEmpty()) << "no sources under " << sourceFolder().toStdString();
        EXPECT_EQ(offending(layer.folder, layer.allowed), QStringList {});
    }
}

TEST(LayeringTest, everySourceFolderHasItsLayer)
{
    QStringList folders = QDir(sourceFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    folders.removeAll(u"app"_s); // the top: it may include everything
    QStringList known;
    for (const Layer &layer : LAYERS)
        known.append(layer.folder);
    folders.sort();
    known.sort();
    EXPECT_EQ(folders, known);
}

} // namespace
