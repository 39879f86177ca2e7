/*
 * Tests where the program keeps its data and how it reads and writes files there. The environment
 * tests set XDG_DATA_HOME and HOME, then ask for the data folder and for paths inside it; their
 * fixture restores both variables and clears the folder override, as all of these are shared by
 * the whole process. The file tests each work in a temporary directory of their own and list its
 * names to see what a write leaves behind.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/Files.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using engine_test::TempDirectory;

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvironmentTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Restore("XDG_DATA_HOME", xdg_);
        Restore("HOME", home_);
        engine::SetDataDirectory("");
    }
    // No value unsets the variable, while an empty string sets it to empty. The cases below need
    // both states.
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

  private:
    static std::optional<std::string> Get(const char* name) {
        // Copied into a string because the memory behind getenv may change with the next setenv.
        const char* value = getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        Set(name, value);
    }
    // These initialisers run when the fixture is constructed, before the test body changes
    // anything, so they hold the values that TearDown puts back.
    std::optional<std::string> xdg_ = Get("XDG_DATA_HOME");
    std::optional<std::string> home_ = Get("HOME");
};

struct DataDirectoryCase {
    const char* name;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
};

TEST_F(EnvironmentTest, DefaultDataDirectoryFollowsXdgThenHome) {
    // An empty or relative XDG_DATA_HOME counts as unset and HOME is used instead. A slash at the
    // end of the value is not doubled.
    const DataDirectoryCase cases[] = {
        {"xdg set", "/data/xdg", "/home/ann", "/data/xdg/match3/"},
        {"xdg with slash", "/data/xdg/", "/home/ann", "/data/xdg/match3/"},
        {"xdg empty", "", "/home/ann", "/home/ann/.local/share/match3/"},
        {"xdg unset", std::nullopt, "/home/ann", "/home/ann/.local/share/match3/"},
        {"xdg relative is ignored", "data", "/home/ann", "/home/ann/.local/share/match3/"},
    };
    for (const auto& c : cases) {
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(engine::DefaultDataDirectory(), c.expected) << c.name;
    }
}

TEST_F(EnvironmentTest, OverrideWinsAndEmptyGoesBackToDefault) {
    Set("XDG_DATA_HOME", std::string("/data/xdg"));
    EXPECT_EQ(engine::DataDirectory(), "/data/xdg/match3/");
    // Given without a slash at the end; the folder comes back with one, so a file name can be
    // appended directly.
    engine::SetDataDirectory("/tmp/custom");
    EXPECT_EQ(engine::DataDirectory(), "/tmp/custom/");
    EXPECT_EQ(engine::PathInDataDirectory("store2.dat"), "/tmp/custom/store2.dat");
    engine::SetDataDirectory("");
    EXPECT_EQ(engine::DataDirectory(), "/data/xdg/match3/");
}

TEST_F(EnvironmentTest, PathInDataDirectoryKeepsNamesInsideTheFolder) {
    engine::SetDataDirectory("/srv/data");
    EXPECT_EQ(engine::PathInDataDirectory("store2.dat"), "/srv/data/store2.dat");
    EXPECT_EQ(engine::PathInDataDirectory("cache/feed.json"), "/srv/data/cache/feed.json");
    // Two dots are refused only as a whole path component, so a name that merely begins with them
    // is accepted.
    EXPECT_EQ(engine::PathInDataDirectory("..store"), "/srv/data/..store");

    // The rule looks at the form of the name, not at where it leads: "a/.." would stay inside the
    // folder and is refused all the same, as are empty components and backslashes. The last name
    // is given its length of 10, since without it the string would end at the zero byte and become
    // the valid name "store".
    const std::string refused[] = {
        "",
        "/etc/passwd",
        "/store2.dat",
        "..",
        "../store2.dat",
        "a/../../b",
        "a/..",
        "./store",
        ".",
        "a//b",
        "a/",
        "..\\..\\b",
        "a\\b",
        std::string("store\0../x", 10),
    };
    for (const auto& name : refused) {
        EXPECT_EQ(engine::PathInDataDirectory(name), std::nullopt) << "name: " << name;
    }
}

TEST(Files, ReadFileGivesExactBytesOrNothing) {
    TempDirectory dir;
    // The length is 6 + 1 + 4 + 1 + 1 = 13. It is passed explicitly so that the bytes after the
    // zero are kept.
    const std::string bytes("binary\0data\xff\n", 13);
    ASSERT_TRUE(engine::WriteFileAtomically(dir.File("blob"), bytes));
    EXPECT_EQ(engine::ReadFile(dir.File("blob")), bytes);

    ASSERT_TRUE(engine::WriteFileAtomically(dir.File("empty"), ""));
    // An empty file gives an empty string, which differs from the missing result expected for an
    // absent file or a directory.
    EXPECT_EQ(engine::ReadFile(dir.File("empty")), std::string());

    EXPECT_EQ(engine::ReadFile(dir.File("missing")), std::nullopt);
    EXPECT_EQ(engine::ReadFile(dir.Path()), std::nullopt);
}

TEST(Files, WriteFileAtomicallyReplacesWholeFileAndLeavesNoTemporary) {
    TempDirectory dir;
    const std::string path = dir.File("store2.dat");
    // The first content is much longer than the second, so remains of it would show if the file
    // were overwritten in place without being cut.
    ASSERT_TRUE(engine::WriteFileAtomically(path, std::string(10000, 'a')));
    ASSERT_TRUE(engine::WriteFileAtomically(path, "short"));
    EXPECT_EQ(engine::ReadFile(path), "short");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"store2.dat"});
}

TEST(Files, FailedWriteKeepsOldContents) {
    TempDirectory dir;
    // A directory in the way makes the final rename fail.
    ASSERT_TRUE(engine::EnsureDirectory(dir.File("taken")));
    EXPECT_FALSE(engine::WriteFileAtomically(dir.File("taken"), "bytes"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("taken")));
    // Missing parent folders are an error here and are not created. The listing below also shows
    // that neither failed write left a temporary file.
    EXPECT_FALSE(engine::WriteFileAtomically(dir.File("no/such/folder/file"), "bytes"));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"taken"});
}

TEST(Files, EnsureDirectoryCreatesParentsAndRefusesFiles) {
    TempDirectory dir;
    EXPECT_TRUE(engine::EnsureDirectory(dir.File("a/b/c")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("a/b/c")));
    // Asking again for a folder that exists succeeds, so callers need not check first.
    EXPECT_TRUE(engine::EnsureDirectory(dir.File("a/b/c")));

    ASSERT_TRUE(engine::WriteFileAtomically(dir.File("file"), "x"));
    EXPECT_FALSE(engine::EnsureDirectory(dir.File("file")));
    // A file in the middle of the path is refused just like one at its end.
    EXPECT_FALSE(engine::EnsureDirectory(dir.File("file/sub")));
}

}  // namespace
