/*
 * Checks the reader and writer of the app cache against a byte stream put together by hand. Stream
 * turns a Shape into bytes, and the default Shape must equal what the writer makes of TwoApps; the
 * other tests change one part of a Shape and see whether the reader takes it or names the right
 * reason for refusing. Round trips, cut files and size limits are covered as well, and the
 * committed seed files hold the writer to the same bytes from build to build.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ads/AppDataFile.h"
#include "engine/Files.h"

namespace {

// Assembles a stream record by record, as the format lays it out, independently of the
// writer under test.
class Bytes {
  public:
    // Returns the object itself, as the other two do, so that a record can be written as one chain
    // in the order of its bytes.
    Bytes& b(uint8_t v) {
        s.push_back(static_cast<char>(v));
        return *this;
    }
    // Lowest byte first: 17 becomes 11 00 00 00 in hex, and -1 becomes FF four times. The cast to
    // unsigned comes before the shift so that a negative value is shifted as a plain bit pattern.
    Bytes& i32(int32_t v) {
        for (int k = 0; k < 4; ++k) b(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
        return *this;
    }
    // Length-prefixed: strings here are shorter than 128 bytes, so one length byte.
    Bytes& str(const std::string& v) {
        // From 128 on, the top bit of this byte would mean that another length byte follows, and
        // the stream would no longer say what the test intends.
        b(static_cast<uint8_t>(v.size()));
        s += v;
        return *this;
    }
    std::string s;
};

// A two-app cache as .NET writes it, every part open to change.
struct Shape {
    int32_t major = 1;
    std::string rootClass = "AppData";
    std::string listClass =
        std::string(AppDataFile::kListClassPrefix) + std::string(AppDataFile::kLibraryName) + "]]";
    uint8_t idPrimitive = 8;  // Int32
    std::string itemsClass = "App[]";
    std::string appClass = "App";
    std::string secondMember = "name";
    int32_t size = 2;
    // Four slots for two apps leave two empty, which the default nulls covers with one record. A
    // case that changes size, capacity or nulls alone makes these disagree on purpose.
    int32_t capacity = 4;
    // The empty slots, written after the two references.
    std::function<void(Bytes&)> nulls = [](Bytes& x) { x.b(13).b(2); };
    // The array refers to the second app by secondAppRef, while the app's own record carries
    // secondAppId. They are equal here so that the reference resolves; changing one of them leaves
    // it dangling or makes an id clash.
    int32_t secondAppRef = 6;
    int32_t secondAppId = 6;
    std::string secondPackage = "com.example.two";
    bool shareIcon = false;    // the second app's icon refers to another object
    int32_t sharedIconId = 9;  // the first app's icon
    uint8_t secondIconRecord = 6;
    // Writes extra records between the array and the first app, a place where the default stream
    // has none.
    std::function<void(Bytes&)> beforeApps = [](Bytes&) {};
    std::string tail;
};

const App kFirst{7, "Bubble Pop", "com.example.bubbles", "https://cdn.example.com/b.png", 3};
// The negative id exercises the sign, and the Cyrillic name shows that string lengths count bytes:
// its 8 characters take 14 bytes in UTF-8.
const App kSecond{-2, "Жук и ёж", "com.example.two", "https://cdn.example.com/t.png", 1};

// Lays the objects out breadth first: the root is object 1, the list 3, its array 4, the apps 5
// and 6, and the strings 7 to 12. References therefore point forward, to objects that come later
// in the stream.
std::string Stream(const Shape& k) {
    Bytes x;
    x.b(0).i32(1).i32(-1).i32(k.major).i32(0);
    x.b(12).i32(2).str(std::string(AppDataFile::kLibraryName));
    // AppData: id (Int32), listApp (a system class)
    x.b(5).i32(1).str(k.rootClass).i32(2).str("id").str("listApp");
    x.b(0).b(3).b(k.idPrimitive).str(k.listClass).i32(2);
    // The root's own values: 17 is the id that TwoApps expects, and the list is given as a
    // reference to object 3.
    x.i32(17).b(9).i32(3);
    // List<App>: _items (App[]), _size, _version
    x.b(4).i32(3).str(k.listClass).i32(3).str("_items").str("_size").str("_version");
    x.b(4).b(0).b(0).str(k.itemsClass).i32(2).b(8).b(8);
    // The size is written twice, once as _size and once as _version, so the comparison with the
    // writer also requires a version equal to the number of apps.
    x.b(9).i32(4).i32(k.size).i32(k.size);
    // App[4]: two references, two nulls
    x.b(7).i32(4).b(0).i32(1).i32(k.capacity).b(4).str("App").i32(2);
    x.b(9).i32(5).b(9).i32(k.secondAppRef);
    k.nulls(x);
    k.beforeApps(x);
    // Only the first app spells out its class and member names. The second is a short record that
    // points back to object 5 for them, so a changed appClass or secondMember applies to both
    // apps.
    x.b(5).i32(5).str(k.appClass).i32(5).str("id").str(k.secondMember).str("package");
    x.str("icon").str("priority").b(0).b(1).b(1).b(1).b(0).b(8).b(8).i32(2);
    // Strings stand inline with ids of their own. The refusal cases rely on these numbers: 8 is
    // the first app's package and 9 its icon.
    x.i32(kFirst.id).b(6).i32(7).str(kFirst.name).b(6).i32(8).str(kFirst.package);
    x.b(6).i32(9).str(kFirst.icon).i32(kFirst.priority);
    x.b(1).i32(k.secondAppId).i32(5);
    x.i32(kSecond.id).b(6).i32(10).str(kSecond.name).b(6).i32(11).str(k.secondPackage);
    if (k.shareIcon)
        x.b(9).i32(k.sharedIconId);
    else
        x.b(k.secondIconRecord).i32(12).str(kSecond.icon);
    x.i32(kSecond.priority);
    x.b(11);
    // The tail goes after the end record, so anything in it lies outside the stream proper.
    return x.s + k.tail;
}

AppData TwoApps() {
    return AppData{17, {kFirst, kSecond}};
}

// Makes distinct apps from a number: 27 gives a name of repeated "b", the package "org.app27.x_27"
// and the priority -27. The address prefix has 22 characters, so the icon comes to kMaxIconBytes -
// 1 bytes.
App Numbered(int i, size_t nameLength) {
    App app;
    app.id = i;
    app.priority = -i;
    app.name = std::string(nameLength, static_cast<char>('a' + i % 26));
    app.package = "org.app" + std::to_string(i) + ".x_" + std::to_string(i);
    app.icon = "https://i.example.org/" + std::string(AppRules::kMaxIconBytes - 23, 'p');
    return app;
}

TEST(AppDataFile, WritesTheRecordsBinaryFormatterWrites) {
    // Compares whole streams byte for byte. A round trip alone would not notice an error that the
    // writer and the reader share.
    EXPECT_EQ(AppDataFile::Write(TwoApps()), Stream(Shape{}));
}

TEST(AppDataFile, ReadsBackWhatItWrites) {
    std::vector<App> full;
    for (size_t i = 0; i < AppRules::kMaxApps; ++i)
        full.push_back(Numbered(static_cast<int>(i), AppRules::kMaxNameCharacters));
    const struct {
        const char* name;
        AppData data;
    } cases[] = {
        {"no apps", {3, {}}},
        {"one app, three empty slots", {31, {kFirst}}},
        {"as many apps as slots", {1, {kFirst, kSecond, kFirst, kSecond}}},
        {"five apps in eight slots", {9, {kFirst, kSecond, kFirst, kSecond, kFirst}}},
        {"the most apps, longest strings", {12, full}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = AppDataFile::Write(c.data);
        // The largest list the rules allow must still fit under the reader's own file limit, or a
        // full cache could be written and then never read back.
        EXPECT_LE(bytes.size(), AppDataFile::kMaxFileBytes);
        std::string error;
        const auto back = AppDataFile::Read(bytes, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, c.data);
    }
}

// What another writer of the format may do differently, and the reader must take.
TEST(AppDataFile, ReadsTheFormsOfOtherWriters) {
    // Each case alters the default stream in one way that leaves its meaning intact. Two empty
    // slots, for example, may be one record with a one-byte count, one with a four-byte count, or
    // two single nulls.
    const struct {
        const char* name;
        std::function<void(Shape&)> change;
    } cases[] = {
        {"a shared string", [](Shape& s) { s.shareIcon = true; }},
        {"nulls one by one", [](Shape& s) { s.nulls = [](Bytes& x) { x.b(10).b(10); }; }},
        {"a long run of nulls", [](Shape& s) { s.nulls = [](Bytes& x) { x.b(14).i32(2); }; }},
        {"another assembly's list",
         [](Shape& s) { s.listClass = "System.Collections.Generic.List`1[[App, Game]]"; }},
        {"a second library",
         [](Shape& s) { s.beforeApps = [](Bytes& x) { x.b(12).i32(40).str("Other"); }; }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape;
        c.change(shape);
        std::string error;
        const auto back = AppDataFile::Read(Stream(shape), &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->listApp.size(), 2u);
        // With a shared string the second app refers to object 9, so it must end up with the first
        // app's icon and not its own.
        EXPECT_EQ(back->listApp[1].icon, shape.shareIcon ? kFirst.icon : kSecond.icon);
    }
}

TEST(AppDataFile, RefusesWhatItDoesNotKnow) {
    // Each case spoils one part and expects a fragment of the message, so a stream refused for
    // some unrelated reason fails the test. The sizes play against two apps in four slots: 5
    // exceeds the slots, 1 leaves an app beyond the end, and 3 takes in an empty slot.
    const struct {
        const char* name;
        std::function<void(Shape&)> change;
        const char* error;
    } cases[] = {
        {"another format version", [](Shape& s) { s.major = 2; }, "version"},
        {"another root class", [](Shape& s) { s.rootClass = "Profile"; }, "Profile"},
        {"a list of something else",
         [](Shape& s) { s.listClass = "System.Collections.Generic.List`1[[Chip, X]]"; },
         "not a list of App"},
        {"an id that is not an Int32", [](Shape& s) { s.idPrimitive = 12; }, "Int32"},
        {"an array of another class", [](Shape& s) { s.itemsClass = "Chip[]"; }, "App[]"},
        {"apps of another class", [](Shape& s) { s.appClass = "Chip"; }, "Chip"},
        {"a member renamed", [](Shape& s) { s.secondMember = "title"; }, "lacks the member name"},
        {"more apps than slots", [](Shape& s) { s.size = 5; }, "more apps than"},
        {"a negative size", [](Shape& s) { s.size = -1; }, "more apps than"},
        {"an app past the list's end", [](Shape& s) { s.size = 1; }, "follows the list's end"},
        {"a null inside the list", [](Shape& s) { s.size = 3; }, "is null"},
        {"an array too long", [](Shape& s) { s.capacity = 1 << 30; }, "slots"},
        {"nulls past the array's end", [](Shape& s) { s.nulls = [](Bytes& x) { x.b(13).b(3); }; },
         "does not fit"},
        {"an empty run of nulls",
         [](Shape& s) { s.nulls = [](Bytes& x) { x.b(13).b(0).b(13).b(2); }; }, "does not fit"},
        {"a reference to nothing", [](Shape& s) { s.secondAppRef = 99; }, "object 99 is missing"},
        {"an app that is a string", [](Shape& s) { s.secondAppRef = 8; }, "not a class"},
        {"an id used twice", [](Shape& s) { s.secondAppId = 5; }, "used twice"},
        {"a string that refers to an app",
         [](Shape& s) {
             s.shareIcon = true;
             // Object 5 is the first app itself, so the id exists but belongs to a class and not
             // to a string.
             s.sharedIconId = 5;
         },
         "refers to something else"},
        {"a record of another kind inside an object", [](Shape& s) { s.secondIconRecord = 8; },
         "record type 8"},
        {"a record of another kind between objects",
         [](Shape& s) { s.beforeApps = [](Bytes& x) { x.b(16).i32(30).i32(0); }; },
         "record type 16"},
        {"a package that is no store package",
         [](Shape& s) { s.secondPackage = "../../etc/passwd"; }, "package"},
        {"bytes after the end", [](Shape& s) { s.tail = "x"; }, "follow its end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Shape for each case keeps one change from leaking into the next.
        Shape shape;
        c.change(shape);
        std::string error;
        EXPECT_FALSE(AppDataFile::Read(Stream(shape), &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(AppDataFile, EveryCutFileIsRefused) {
    const std::string whole = Stream(Shape{});
    // Stops one byte short of the whole, so even a stream lacking only its end record has to be
    // refused, and with a message.
    for (size_t length = 0; length < whole.size(); ++length) {
        std::string error;
        EXPECT_FALSE(AppDataFile::Read(whole.substr(0, length), &error)) << length;
        EXPECT_FALSE(error.empty());
    }
}

TEST(AppDataFile, RefusesStringsAndFilesPastTheirLimits) {
    std::string error;
    // A length that runs on in 7-bit groups for ever.
    Bytes endless;
    endless.b(0).i32(1).i32(-1).i32(1).i32(0).b(12).i32(2);
    // Each 0xFF carries seven bits and says that another byte follows. A 32-bit length needs at
    // most five such bytes, so the reader has to stop by itself and not wait for a last one.
    for (int k = 0; k < 6; ++k) endless.b(0xFF);
    EXPECT_FALSE(AppDataFile::Read(endless.s, &error));
    EXPECT_NE(error.find("five bytes"), std::string::npos) << error;

    // A string one byte longer than the most: 2049 is 0x81 0x10 in 7-bit groups.
    Bytes longName;
    longName.b(0).i32(1).i32(-1).i32(1).i32(0).b(12).i32(2).b(0x81).b(0x10);
    // The promised bytes really follow, so the refusal can only come from the limit and not from a
    // stream that ends early.
    longName.s += std::string(AppDataFile::kMaxStringBytes + 1, 'a');
    EXPECT_FALSE(AppDataFile::Read(longName.s, &error));
    EXPECT_NE(error.find("longer than"), std::string::npos) << error;

    EXPECT_FALSE(AppDataFile::Read(std::string(AppDataFile::kMaxFileBytes + 1, '\0'), &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;

    // A cache of more apps than the feed may list.
    AppData many{1, std::vector<App>(AppRules::kMaxApps + 1, kFirst)};
    // Write does not apply the feed's limit on the number of apps; it is the reader that turns the
    // list away.
    EXPECT_FALSE(AppDataFile::Read(AppDataFile::Write(many), &error));
    EXPECT_NE(error.find("too many apps"), std::string::npos) << error;
}

}  // namespace

namespace {

// The fuzz seeds of the reader are caches as this writer makes them; they also pin the
// format, so a cache written by an earlier build still reads. MATCH3_WRITE_SEEDS=1
// writes them anew.
TEST(AppDataFile, KeepsTheFormatOfTheCommittedSeeds) {
    std::vector<App> many;
    for (int i = 0; i < 9; ++i) {
        many.push_back(Numbered(i, 12));
        // Replaces the nearly longest address from Numbered with a short one.
        many.back().icon = "https://i.example.org/" + std::to_string(i) + ".png";
    }
    const struct {
        const char* file;
        AppData data;
    } seeds[] = {
        {"two-apps.bin", TwoApps()}, {"no-apps.bin", {5, {}}}, {"nine-apps.bin", {28, many}}};
    const std::filesystem::path dir =
        std::filesystem::path(MATCH3_SOURCE_DIR) / "tests" / "fuzz" / "app-data-file";
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.file);
        const std::string bytes = AppDataFile::Write(seed.data);
        const std::string path = (dir / seed.file).string();
        // With the variable set, the file is written first and the comparison below then reads
        // back those same bytes. Without it, a missing file reads as an empty string, which no
        // written stream equals, so the test fails instead of passing unnoticed.
        if (std::getenv("MATCH3_WRITE_SEEDS")) {
            std::filesystem::create_directories(dir);
            ASSERT_TRUE(engine::WriteFileAtomically(path, bytes));
        }
        EXPECT_EQ(engine::ReadFile(path).value_or(""), bytes);
    }
}

}  // namespace
