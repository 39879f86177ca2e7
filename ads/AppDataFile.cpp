/*
 * Turns an AppData into a stream of typed binary records and back. Write emits a fixed layout:
 * header, library, root, list, array, then the apps with their strings. Reader works in two
 * passes: ReadRecords parses the bytes into metas_ and objects_ keyed by id, and Map then follows
 * the references from the root and checks the classes, members and apps it meets. Splitting them
 * lets a record refer to an object that comes later, as Write's array does. The first failure
 * stops reading, and no partial AppData is returned.
 */
#include "ads/AppDataFile.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace AppDataFile {
namespace {

// Record types of the stream (the values the format gives them).
enum Record : uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kObjectString = 6,
    kBinaryArray = 7,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
};

// Member kinds (BinaryTypeEnum) and the one primitive the classes use.
enum Kind : uint8_t { kPrimitive = 0, kString = 1, kSystemClass = 3, kClass = 4 };
constexpr uint8_t kInt32 = 8;
constexpr uint8_t kSingleArray = 0;
// No class of the file has more members than App's five.
constexpr int32_t kMaxMembers = 16;

// Write numbers objects from here: the root, list and array have fixed ids, apps follow from 5,
// and strings take the ids after the last app. The library's 2 is kept apart from them.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kListId = 3;
constexpr int32_t kArrayId = 4;
constexpr int32_t kFirstAppId = 5;

std::string ListClassName() {
    return std::string(kListClassPrefix) + std::string(kLibraryName) + "]]";
}

// --- writing

class Writer {
  public:
    void Byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
    void Int32(int32_t v) {
        // Shifting an unsigned copy keeps negative values well defined; -1 becomes FF FF FF FF,
        // and the low byte goes out first.
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<uint8_t>(u >> shift));
    }
    // A length-prefixed string: its byte count in 7-bit groups, low group first.
    void String(std::string_view s) {
        auto length = static_cast<uint32_t>(s.size());
        // A do loop, so an empty string still writes its single zero length byte. A length of 200
        // becomes C8 01: the low seven bits 0x48 with the continue bit, then 1.
        do {
            uint8_t group = length & 0x7F;
            length >>= 7;
            if (length) group |= 0x80;
            Byte(group);
        } while (length);
        out_.append(s);
    }
    void Names(std::initializer_list<std::string_view> names) {
        Int32(static_cast<int32_t>(names.size()));
        for (const std::string_view n : names) String(n);
    }
    std::string Take() { return std::move(out_); }

  private:
    std::string out_;
};

// What a List<App> grown one app at a time holds: room for 4, then doubled.
size_t CapacityFor(size_t count) {
    if (count == 0) return 0;
    // Five apps give 8 slots, and Write fills the three spare ones with nulls.
    size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    return capacity;
}

// --- reading

struct MemberType {
    uint8_t kind = 0;
    std::string className;  // kSystemClass and kClass
};

// A class as its record describes it. members and types run in parallel, and objects written later
// by class id reuse both to know how to read their values.
struct ClassMeta {
    std::string name;
    bool system = false;
    std::vector<std::string> members;
    std::vector<MemberType> types;
};

struct Value {
    enum class Kind { Number, Reference, Null } kind = Kind::Null;
    int32_t number = 0;  // the number, or the id referred to
};

struct Object {
    enum class Kind { Class, String, Array } kind = Kind::Class;
    // A key into metas_: the object's own id when its record held the description, otherwise the
    // id of the earlier object that did.
    int32_t metaId = 0;         // Class: the record that described the class
    std::vector<Value> values;  // Class: members in order; Array: its elements
    std::string text;           // String
    std::string elementClass;   // Array
};

// Reads one stream once: pos_ only moves forward and the maps are never reset, so each Read makes
// a new Reader. The bytes are viewed, not copied, and must stay alive while Run works.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : in_(bytes) {}

    std::optional<AppData> Run(std::string* error) {
        if (in_.size() > kMaxFileBytes) return Fail(error, "it is larger than 512 KiB");
        if (!ReadRecords() || !Map()) {
            if (error) *error = error_;
            return std::nullopt;
        }
        return std::move(data_);
    }

  private:
    std::optional<AppData> Fail(std::string* error, const std::string& why) {
        if (error) *error = why;
        return std::nullopt;
    }
    bool Refuse(const std::string& why) {
        // The first reason is kept, since an outer call may refuse again after an inner one has
        // given the precise cause.
        if (error_.empty()) error_ = why;
        return false;
    }
    std::string At() const { return " (byte " + std::to_string(pos_) + ")"; }

    bool Byte(uint8_t& b) {
        if (pos_ >= in_.size()) return Refuse("it ends in the middle of a record");
        b = static_cast<uint8_t>(in_[pos_++]);
        return true;
    }
    bool Int32(int32_t& v) {
        // pos_ never passes the size, so this subtraction cannot wrap.
        if (in_.size() - pos_ < 4) return Refuse("it ends in the middle of a record");
        uint32_t u = 0;
        for (int k = 0; k < 4; ++k)
            u |= static_cast<uint32_t>(static_cast<uint8_t>(in_[pos_++])) << (8 * k);
        v = static_cast<int32_t>(u);
        return true;
    }
    bool String(std::string& s) {
        uint32_t length = 0;
        for (int group = 0;; ++group) {
            // Five groups of seven bits cover a 32-bit length, and a sixth would shift past the
            // width of the integer.
            if (group == 5) return Refuse("a string length runs past five bytes" + At());
            uint8_t b = 0;
            if (!Byte(b)) return false;
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * group);
            if (!(b & 0x80)) break;
        }
        // Checked before the text is copied, so a declared length cannot make a large allocation.
        if (length > kMaxStringBytes)
            return Refuse("a string is longer than " + std::to_string(kMaxStringBytes) + " bytes" +
                          At());
        if (in_.size() - pos_ < length) return Refuse("it ends in the middle of a string");
        s.assign(in_.substr(pos_, length));
        pos_ += length;
        return true;
    }
    bool CountRecord() {
        // Strings, references and nulls inside classes and arrays count too, not just top-level
        // records, so the cap bounds the whole parse.
        if (++records_ > kMaxRecords) return Refuse("it holds too many records");
        return true;
    }
    bool NewObject(int32_t id, Object object) {
        if (id <= 0) return Refuse("an object id is not positive" + At());
        if (!objects_.emplace(id, std::move(object)).second)
            return Refuse("object id " + std::to_string(id) + " is used twice");
        return true;
    }

    bool ReadRecords() {
        uint8_t type = 0;
        int32_t headerId = 0, major = 0, minor = 0;
        if (!Byte(type) || type != kHeader) return Refuse("it does not start with a stream header");
        if (!Int32(rootId_) || !Int32(headerId) || !Int32(major) || !Int32(minor)) return false;
        if (major != 1 || minor != 0) return Refuse("its format version is not 1.0");
        for (;;) {
            if (!CountRecord() || !Byte(type)) return false;
            switch (type) {
                case kBinaryLibrary:
                    if (!ReadLibrary()) return false;
                    break;
                case kClassWithMembersAndTypes:
                case kSystemClassWithMembersAndTypes:
                    if (!ReadClass(type == kSystemClassWithMembersAndTypes)) return false;
                    break;
                case kClassWithId:
                    if (!ReadClassWithId()) return false;
                    break;
                case kBinaryArray:
                    if (!ReadArray()) return false;
                    break;
                case kMessageEnd:
                    // The end record must be the last byte, so trailing data is refused rather
                    // than ignored.
                    if (pos_ != in_.size()) return Refuse("bytes follow its end");
                    return true;
                default:
                    // Strings, references and nulls are accepted only inside a class or array, so
                    // at the top level they end here too.
                    return Refuse("record type " + std::to_string(type) +
                                  " is not one of this file" + At());
            }
        }
    }

    bool ReadLibrary() {
        int32_t id = 0;
        std::string name;
        if (!Int32(id) || !String(name)) return false;
        if (!libraries_.insert(id).second) return Refuse("a library id is used twice");
        return true;
    }
    bool KnownLibrary() {
        int32_t id = 0;
        if (!Int32(id)) return false;
        if (!libraries_.count(id)) return Refuse("a class names a library not declared before it");
        return true;
    }

    // Reads a class description and the object that comes with it. The order is fixed: id, name,
    // member count and names, all kind bytes, then the extra details of each kind, then the
    // class's own library unless it is a system class, and last the values.
    bool ReadClass(bool system) {
        int32_t id = 0, count = 0;
        ClassMeta meta;
        meta.system = system;
        if (!Int32(id) || !String(meta.name) || !Int32(count)) return false;
        // Bounded before the resize below, which also stops a negative count turning into a huge
        // size.
        if (count < 1 || count > kMaxMembers)
            return Refuse("class " + meta.name + " has " + std::to_string(count) + " members");
        meta.members.resize(count);
        meta.types.resize(count);
        for (auto& name : meta.members)
            if (!String(name)) return false;
        for (auto& t : meta.types)
            if (!Byte(t.kind)) return false;
        // A second loop, because details follow only after all the kind bytes. For the list class
        // that is kinds 4, 0, 0, then "App[]" with its library, then 8 and 8.
        for (auto& t : meta.types) {
            uint8_t primitive = 0;
            switch (t.kind) {
                case kPrimitive:
                    if (!Byte(primitive)) return false;
                    if (primitive != kInt32)
                        return Refuse("a member of " + meta.name +
                                      " is a primitive other than Int32");
                    break;
                case kString:
                    break;
                case kSystemClass:
                    if (!String(t.className)) return false;
                    break;
                case kClass:
                    if (!String(t.className) || !KnownLibrary()) return false;
                    break;
                default:
                    return Refuse("a member of " + meta.name + " has a type this file never holds");
            }
        }
        if (!system && !KnownLibrary()) return false;
        // A repeated id overwrites the entry for a moment, but NewObject then refuses the object
        // and the whole read fails, so no earlier object is mapped with the wrong description.
        metas_[id] = meta;
        return ReadValues(id, metas_[id]);
    }

    bool ReadClassWithId() {
        int32_t id = 0, metaId = 0;
        if (!Int32(id) || !Int32(metaId)) return false;
        const auto it = metas_.find(metaId);
        if (it == metas_.end())
            return Refuse("an object refers to a class not described before it");
        return ReadValues(id, it->second, metaId);
    }

    bool ReadValues(int32_t id, const ClassMeta& meta, int32_t metaId = 0) {
        Object object;
        // Zero means the object carries its own description; it cannot be a real class id, since
        // NewObject refuses ids below 1.
        object.metaId = metaId ? metaId : id;
        for (const MemberType& t : meta.types) {
            Value v;
            if (t.kind == kPrimitive) {
                v.kind = Value::Kind::Number;
                if (!Int32(v.number)) return false;
            } else if (!ReadReference(v)) {
                return false;
            }
            object.values.push_back(v);
        }
        // Registered after its members, so strings written in place enter objects_ first; one
        // reusing this id makes this call fail.
        return NewObject(id, std::move(object));
    }

    // A member that is not a number: a string written in place, a reference or a null.
    bool ReadReference(Value& v) {
        uint8_t type = 0;
        if (!CountRecord() || !Byte(type)) return false;
        if (type == kObjectNull) return true;
        int32_t id = 0;
        if (type == kMemberReference) {
            if (!Int32(id)) return false;
        } else if (type == kObjectString) {
            Object s;
            s.kind = Object::Kind::String;
            // The string becomes an object of its own and the member just refers to it, so Text
            // handles inline strings and references alike.
            if (!Int32(id) || !String(s.text) || !NewObject(id, std::move(s))) return false;
        } else {
            return Refuse("a member holds record type " + std::to_string(type) + At());
        }
        v.kind = Value::Kind::Reference;
        v.number = id;
        return true;
    }

    bool ReadArray() {
        int32_t id = 0, rank = 0, length = 0;
        uint8_t arrayType = 0, elementKind = 0;
        Object array;
        array.kind = Object::Kind::Array;
        if (!Int32(id) || !Byte(arrayType) || !Int32(rank)) return false;
        if (arrayType != kSingleArray || rank != 1) return Refuse("an array is not a plain list");
        if (!Int32(length)) return false;
        // Bounded before slots are filled, because one short null record can fill a whole array.
        if (length < 0 || static_cast<size_t>(length) > kMaxArrayLength)
            return Refuse("an array claims " + std::to_string(length) + " slots");
        if (!Byte(elementKind)) return false;
        if (elementKind != kClass) return Refuse("an array does not hold objects of a class");
        if (!String(array.elementClass) || !KnownLibrary()) return false;
        // One record can fill several slots, so the loop counts slots rather than records. With
        // length 8, five references leave a room of 3, which a single run of three nulls fills.
        while (array.values.size() < static_cast<size_t>(length)) {
            uint8_t type = 0;
            if (!CountRecord() || !Byte(type)) return false;
            const size_t room = static_cast<size_t>(length) - array.values.size();
            int32_t nulls = 0;
            if (type == kMemberReference) {
                Value v;
                v.kind = Value::Kind::Reference;
                if (!Int32(v.number)) return false;
                array.values.push_back(v);
                continue;
            } else if (type == kObjectNull) {
                nulls = 1;
            } else if (type == kObjectNullMultiple256) {
                uint8_t n = 0;
                if (!Byte(n)) return false;
                nulls = n;
            } else if (type == kObjectNullMultiple) {
                if (!Int32(nulls)) return false;
            } else {
                return Refuse("an array slot holds record type " + std::to_string(type) + At());
            }
            // A run of zero would make no progress and a longer one would overfill the array; a
            // negative count is caught here before the cast.
            if (nulls < 1 || static_cast<size_t>(nulls) > room)
                return Refuse("a run of nulls does not fit its array");
            array.values.resize(array.values.size() + nulls);
        }
        return NewObject(id, std::move(array));
    }

    // --- from the records to an AppData, by the shape the classes must have

    struct Expected {
        std::string_view name;
        uint8_t kind;
    };

    // The class object `id` of class `className` with exactly the members `expected`;
    // `fields` gets their values in the order of `expected`.
    bool ClassObject(int32_t id, std::string_view className, bool system,
                     std::initializer_list<Expected> expected, std::vector<Value>& fields,
                     std::vector<const MemberType*>* types = nullptr) {
        const auto it = objects_.find(id);
        if (it == objects_.end()) return Refuse("object " + std::to_string(id) + " is missing");
        const Object& o = it->second;
        if (o.kind != Object::Kind::Class)
            return Refuse("object " + std::to_string(id) + " is not a class");
        // This lookup cannot throw: a Class object is made only by ReadValues, whose callers have
        // the description in metas_ already.
        const ClassMeta& meta = metas_.at(o.metaId);
        if (meta.name != className || meta.system != system)
            return Refuse("class " + meta.name + " stands where " + std::string(className) +
                          " belongs");
        // With equal counts and each expected name found exactly once, no extra member can hide.
        // The search is by name, so the stream may order members differently from Write.
        if (meta.members.size() != expected.size())
            return Refuse("class " + meta.name + " does not have the members it should");
        fields.clear();
        if (types) types->clear();
        for (const Expected& e : expected) {
            size_t found = meta.members.size();
            for (size_t k = 0; k < meta.members.size(); ++k)
                if (meta.members[k] == e.name) {
                    if (found != meta.members.size())
                        return Refuse("class " + meta.name + " has a member twice");
                    found = k;
                }
            if (found == meta.members.size() || meta.types[found].kind != e.kind)
                return Refuse("class " + meta.name + " lacks the member " + std::string(e.name) +
                              " of its type");
            fields.push_back(o.values[found]);
            if (types) types->push_back(&meta.types[found]);
        }
        return true;
    }

    bool Text(const Value& v, std::string& out) {
        if (v.kind != Value::Kind::Reference) return Refuse("a string of an app is missing");
        const auto it = objects_.find(v.number);
        if (it == objects_.end() || it->second.kind != Object::Kind::String)
            return Refuse("a string of an app refers to something else");
        out = it->second.text;
        return true;
    }

    // Walks from the root object to the list, its array and each app, filling data_. The values in
    // root, list and app come in the order of the expected names, so list[1] is _size and app[4]
    // is priority.
    bool Map() {
        std::vector<Value> root, list, app;
        std::vector<const MemberType*> types;
        if (!ClassObject(rootId_, "AppData", false, {{"id", kPrimitive}, {"listApp", kSystemClass}},
                         root, &types))
            return false;
        // A reference into metas_, so it stays valid when the next ClassObject call refills types.
        const std::string& listClass = types[1]->className;
        // The library name between prefix and suffix is left open; the list object must then carry
        // exactly this same class name.
        if (listClass.rfind(kListClassPrefix, 0) != 0 || listClass.size() < 2 ||
            listClass.compare(listClass.size() - 2, 2, "]]") != 0)
            return Refuse("listApp is not a list of App");
        data_.id = root[0].number;
        if (root[1].kind != Value::Kind::Reference) return Refuse("the list of apps is missing");
        if (!ClassObject(root[1].number, listClass, true,
                         {{"_items", kClass}, {"_size", kPrimitive}, {"_version", kPrimitive}},
                         list, &types))
            return false;
        if (types[0]->className != "App[]") return Refuse("the list does not keep an App[]");
        if (list[0].kind != Value::Kind::Reference) return Refuse("the list has no array");
        const auto array = objects_.find(list[0].number);
        if (array == objects_.end() || array->second.kind != Object::Kind::Array ||
            array->second.elementClass != "App")
            return Refuse("the list's array is not an array of App");
        const int32_t size = list[1].number;
        const std::vector<Value>& slots = array->second.values;
        // _size counts the used slots while the array's length is the capacity: a size of 5 over 8
        // slots is fine, 9 is not. _version is read but plays no part.
        if (size < 0 || static_cast<size_t>(size) > slots.size())
            return Refuse("the list claims more apps than its array holds");
        if (static_cast<size_t>(size) > AppRules::kMaxApps) return Refuse("it lists too many apps");
        for (size_t i = 0; i < slots.size(); ++i) {
            const bool used = i < static_cast<size_t>(size);
            if (!used) {
                // Spare slots must be null, so no app is silently dropped.
                if (slots[i].kind != Value::Kind::Null)
                    return Refuse("an app follows the list's end");
                continue;
            }
            if (slots[i].kind != Value::Kind::Reference)
                return Refuse("an app of the list is null");
            if (!ClassObject(slots[i].number, "App", false,
                             {{"id", kPrimitive},
                              {"name", kString},
                              {"package", kString},
                              {"icon", kString},
                              {"priority", kPrimitive}},
                             app))
                return false;
            App a;
            a.id = app[0].number;
            a.priority = app[4].number;
            if (!Text(app[1], a.name) || !Text(app[2], a.package) || !Text(app[3], a.icon))
                return false;
            std::string why;
            // One unacceptable app fails the whole file instead of being left out of the list.
            if (!AppRules::IsAcceptable(a, &why))
                return Refuse("app " + std::to_string(i + 1) + ": " + why);
            data_.listApp.push_back(std::move(a));
        }
        return true;
    }

    std::string_view in_;
    size_t pos_ = 0;
    size_t records_ = 0;
    int32_t rootId_ = 0;
    std::string error_;
    std::set<int32_t> libraries_;
    std::map<int32_t, ClassMeta> metas_;
    std::map<int32_t, Object> objects_;
    AppData data_;
};

}  // namespace

// Writes without checking. Read takes the result back only when the list has at most kMaxApps apps
// and each passes IsAcceptable.
std::string Write(const AppData& data) {
    const std::string listClass = ListClassName();
    const auto size = static_cast<int32_t>(data.listApp.size());
    const size_t capacity = CapacityFor(data.listApp.size());
    Writer w;
    w.Byte(kHeader);
    w.Int32(kRootId);
    w.Int32(-1);
    w.Int32(1);
    w.Int32(0);
    w.Byte(kBinaryLibrary);
    w.Int32(kLibraryId);
    w.String(kLibraryName);

    // The root is described and filled in one record: two kinds, then the primitive type of id and
    // the class of listApp, then the library, then the values. The list is given by reference and
    // follows as the next record.
    w.Byte(kClassWithMembersAndTypes);
    w.Int32(kRootId);
    w.String("AppData");
    w.Names({"id", "listApp"});
    w.Byte(kPrimitive);
    w.Byte(kSystemClass);
    w.Byte(kInt32);
    w.String(listClass);
    w.Int32(kLibraryId);
    w.Int32(data.id);
    w.Byte(kMemberReference);
    w.Int32(kListId);

    // A system class names no library of its own; the one below belongs to the App[] member.
    w.Byte(kSystemClassWithMembersAndTypes);
    w.Int32(kListId);
    w.String(listClass);
    w.Names({"_items", "_size", "_version"});
    w.Byte(kClass);
    w.Byte(kPrimitive);
    w.Byte(kPrimitive);
    w.String("App[]");
    w.Int32(kLibraryId);
    w.Byte(kInt32);
    w.Byte(kInt32);
    w.Byte(kMemberReference);
    w.Int32(kArrayId);
    w.Int32(size);
    w.Int32(size);

    w.Byte(kBinaryArray);
    w.Int32(kArrayId);
    w.Byte(kSingleArray);
    w.Int32(1);
    w.Int32(static_cast<int32_t>(capacity));
    w.Byte(kClass);
    w.String("App");
    w.Int32(kLibraryId);
    for (int32_t i = 0; i < size; ++i) {
        w.Byte(kMemberReference);
        w.Int32(kFirstAppId + i);
    }
    // Three forms by length: one null alone, up to 255 in a byte, more as an Int32. Two apps leave
    // 4 - 2 = 2 nulls, written in the byte form; no apps or a full array writes none.
    const size_t nulls = capacity - data.listApp.size();
    if (nulls == 1) {
        w.Byte(kObjectNull);
    } else if (nulls > 1 && nulls < 256) {
        w.Byte(kObjectNullMultiple256);
        w.Byte(static_cast<uint8_t>(nulls));
    } else if (nulls >= 256) {
        w.Byte(kObjectNullMultiple);
        w.Int32(static_cast<int32_t>(nulls));
    }

    // With two apps the apps are 5 and 6, so their strings take 7 to 12.
    int32_t nextId = kFirstAppId + size;
    const auto text = [&](const std::string& s) {
        w.Byte(kObjectString);
        w.Int32(nextId++);
        w.String(s);
    };
    for (int32_t i = 0; i < size; ++i) {
        const App& app = data.listApp[i];
        // The first app carries the class description; later ones name its id, 5, and write just
        // their values.
        if (i == 0) {
            w.Byte(kClassWithMembersAndTypes);
            w.Int32(kFirstAppId);
            w.String("App");
            w.Names({"id", "name", "package", "icon", "priority"});
            for (const uint8_t kind : {kPrimitive, kString, kString, kString, kPrimitive})
                w.Byte(kind);
            w.Byte(kInt32);
            w.Byte(kInt32);
            w.Int32(kLibraryId);
        } else {
            w.Byte(kClassWithId);
            w.Int32(kFirstAppId + i);
            w.Int32(kFirstAppId);
        }
        w.Int32(app.id);
        text(app.name);
        text(app.package);
        text(app.icon);
        w.Int32(app.priority);
    }
    w.Byte(kMessageEnd);
    return w.Take();
}

std::optional<AppData> Read(std::string_view bytes, std::string* error) {
    return Reader(bytes).Run(error);
}

}  // namespace AppDataFile
