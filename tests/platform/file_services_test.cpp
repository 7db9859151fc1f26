/*
 * Tests the FileServices path helpers and the home and volume queries against a temporary home
 * folder created by TempHome. Most standardizedPath tests are tables of input and expected output,
 * run by expectStandardized, in which "{HOME}" is replaced by the temporary home's path before
 * comparing. The symbolic-link and dangling-link tests build real items under that home, because
 * their expected results depend on what exists on disk. The HOME tests change the environment
 * after TempHome is created and expect homeDirectory and dataVolumeCapacity to read it again on
 * each call.
 */
#include "platform/file_services.h"

#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// One standardizedPath case: the raw input and the expected result, which may contain "{HOME}".
struct Case {
    const char* input;
    const char* expected;
};

// "{HOME}" in a case stands for the temporary home folder.
QString withHome(const char* text, const QString& home) {
    // Every "{HOME}" is replaced, so with a home of "/t/h" the expectation "{HOME}/.ssh" becomes
    // "/t/h/.ssh".
    return QString::fromUtf8(text).replace(QLatin1String("{HOME}"), home);
}

void expectStandardized(std::initializer_list<Case> cases, const QString& home) {
    for (const Case& c : cases) {
        // Tags any failure with its input, since many cases share one test.
        SCOPED_TRACE(c.input);
        EXPECT_EQ(FileServices::standardizedPath(QString::fromUtf8(c.input)), withHome(c.expected, home));
    }
}

} // namespace

// The cases show these rules: "~" expands only when alone or before a slash; repeated slashes, "."
// and a trailing slash are dropped; ".." never climbs above "/"; in absolute paths ".." removes
// the component before it, even under a missing folder; relative paths keep ".." as text, so
// "a/./b/../c" gives "a/b/../c"; a leading "/private" component is dropped only when the rest
// names something that exists, as "/tmp" does.
TEST(StandardizedPath, TextualRules) {
    // Created before the expectations so that the "~" expansion and the "{HOME}" substitution name
    // the same folder.
    testing_support::TempHome home;
    expectStandardized(
        {
            {"", ""},
            {"~", "{HOME}"},
            {"~/", "{HOME}"},
            {"~/Library//Caches/./com.example/", "{HOME}/Library/Caches/com.example"},
            {"~bob/x", "~bob/x"},
            {"a/~/b", "a/~/b"},
            {"/", "/"},
            {"//", "/"},
            {"/a/./b/.", "/a/b"},
            {"//a///b//", "/a/b"},
            {"/a/.../b/..c/c..", "/a/.../b/..c/c.."},
            {"/..", "/"},
            {"/../../x", "/x"},
            {"/duskmere-missing/a/../b", "/duskmere-missing/b"},
            {"/duskmere-missing/a/b/../../c/..", "/duskmere-missing"},
            {"~/x/../.ssh", "{HOME}/.ssh"},
            {"~/Library/Caches/../Keychains", "{HOME}/Library/Keychains"},
            {"a/./b/../c", "a/b/../c"},
            {"../x/", "../x"},
            {"./", "."},
            {".", "."},
            {"a//b/", "a/b"},
            {"/caf\u00e9 cr\u00e8me/#1 100%/./", "/caf\u00e9 cr\u00e8me/#1 100%"},
            {"/private/tmp", "/tmp"},
            {"/private/./tmp/", "/tmp"},
            {"//private//tmp", "/tmp"},
            {"/private/duskmere-missing/x", "/private/duskmere-missing/x"},
            {"/private", "/private"},
            {"/privately/tmp", "/privately/tmp"},
            {"private/tmp", "private/tmp"},
        },
        home.path());
}

// ".." leads where the file system would go: through a symbolic link to the
// parent of its target. Links that no ".." follows are kept as they are.
TEST(StandardizedPath, DotDotFollowsTheRealParent) {
    testing_support::TempHome home;
    home.makeDir(QStringLiteral("Documents/deep"));
    home.makeDir(QStringLiteral("Library/Caches"));
    // Without the link the first case would resolve to "{HOME}/Library/Caches/secret", so the test
    // stops if the link cannot be made.
    ASSERT_TRUE(
        QFile::link(home.file(QStringLiteral("Documents/deep")), home.file(QStringLiteral("Library/Caches/link"))));
    // Trace for the first case: "link" points to "Documents/deep", so ".." leads to "Documents",
    // and "secret" is appended there; the missing folder gets a plain textual ".." instead.
    expectStandardized(
        {
            {"~/Library/Caches/link/../secret", "{HOME}/Documents/secret"},
            {"~/Library/Caches/link/file", "{HOME}/Library/Caches/link/file"},
            {"~/Library/Caches/link/./", "{HOME}/Library/Caches/link"},
            {"~/Library/Caches/missing/../x", "{HOME}/Library/Caches/x"},
        },
        home.path());
    // "~/.." gives the folder that contains the temporary home, which is what absolutePath of the
    // home's QFileInfo returns.
    EXPECT_EQ(FileServices::standardizedPath(QStringLiteral("~/..")), QFileInfo(home.path()).absolutePath());
}

// A dangling link still names an item, so "/private" in front of it is dropped.
TEST(StandardizedPath, PrivatePrefixDroppedForAnyExistingItem) {
    testing_support::TempHome home;
    const QString dangling = home.file(QStringLiteral("dangling"));
    // The link's target "nowhere" is never created, so only the link itself exists.
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("nowhere")), dangling));
    EXPECT_EQ(FileServices::standardizedPath(QStringLiteral("/private") + dangling), dangling);
    // Nothing named "gone" exists, so the prefix stays and the path is otherwise unchanged.
    EXPECT_EQ(FileServices::standardizedPath(QStringLiteral("/private") + home.path() + QStringLiteral("/gone")),
              QStringLiteral("/private") + home.path() + QStringLiteral("/gone"));
}

// A trailing slash is ignored, the root and "//" both give "/", and the empty path gives the empty
// string.
TEST(LastPathComponent, FollowsThePathRule) {
    const QList<std::pair<QString, QString>> cases = {
        {"/tmp/scratch", "scratch"}, {"/tmp/scratch/", "scratch"}, {"/", "/"}, {"", ""}, {"name", "name"}, {"//", "/"},
    };
    for (const auto& [path, last] : cases)
        EXPECT_EQ(FileServices::lastPathComponent(path), last) << path.toStdString();
}

// Inside means below at a component boundary; nothing is inside an empty folder.
TEST(IsInside, ComponentBoundaryAndEmptyFolder) {
    struct InsideCase {
        const char* path;
        const char* folder;
        bool inside;
    };
    // "/a/" counts as inside "/a", but "/a" itself does not; "/ab" and "/a.app/x" share leading
    // text with "/a" but not a whole component.
    for (const InsideCase& c : std::initializer_list<InsideCase>{
             {"/a/b", "/a", true},
             {"/a/b/c", "/a", true},
             {"/a/", "/a", true},
             {"/a", "/a", false},
             {"/ab", "/a", false},
             {"/a.app/x", "/a", false},
             {"/a", "/a/b", false},
             {"/a/b", "", false},
             {"", "", false},
         }) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
        EXPECT_EQ(FileServices::isInside(QString::fromUtf8(c.path), QString::fromUtf8(c.folder)), c.inside);
    }
}

TEST(HomeDirectory, FollowsHomeWithoutTrailingSlash) {
    testing_support::TempHome home;
    EXPECT_EQ(FileServices::homeDirectory(), home.path());
    // HOME is set to the same folder with a trailing slash, and homeDirectory must strip it to
    // still equal home.path().
    qputenv("HOME", QFile::encodeName(home.path() + QStringLiteral("/")));
    EXPECT_EQ(FileServices::homeDirectory(), home.path());
}

TEST(DataVolumeCapacity, MeasuresTheVolumeOfTheHomeFolder) {
    testing_support::TempHome home;
    const auto capacity = FileServices::dataVolumeCapacity();
    // The expected total comes from Qt's own view of the volume that holds the home folder.
    const QStorageInfo volume(home.path());
    // Inside a chroot the mount table names no volume for the folder.
    if (!volume.isValid())
        GTEST_SKIP() << "the system knows no volume for the home folder";
    EXPECT_EQ(capacity.total, volume.bytesTotal());
    EXPECT_GT(capacity.total, 0);
    EXPECT_GE(capacity.available, 0);
    EXPECT_LE(capacity.available, capacity.total);
}

TEST(DataVolumeCapacity, ZerosWhenTheHomeFolderIsGone) {
    testing_support::TempHome home;
    // The figures must be zero, so the capacity is not measured from an existing parent such as
    // "/".
    qputenv("HOME", "/duskmere-missing/home");
    const auto capacity = FileServices::dataVolumeCapacity();
    EXPECT_EQ(capacity.total, 0);
    EXPECT_EQ(capacity.available, 0);
}
