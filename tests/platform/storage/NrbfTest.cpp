/*
 * Checks the reader and writer for NRBF, the .NET binary serialization format. A sample graph goes
 * through the writer and back to show that nothing is lost, and its bytes then serve the tests
 * that cut or damage a stream. A small builder puts streams together byte by byte, for record
 * kinds the writer does not use and for input that must be refused with a message giving the
 * reason. The last test holds the writer to the reader's nesting limit, so that what is written
 * can be read.
 */
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "Refusal.hpp"
#include "platform/storage/Nrbf.hpp"

namespace vb {
namespace {

using ObjectPtr = std::shared_ptr<NrbfObject>;
using ArrayPtr = std::shared_ptr<NrbfArray>;

ObjectPtr MakeObject(std::string name, std::string library, bool valueType,
                     std::vector<NrbfMember> members) {
    auto object = std::make_shared<NrbfObject>();
    object->typeName = std::move(name);
    object->library = std::move(library);
    object->valueType = valueType;
    object->members = std::move(members);
    return object;
}

// bits is the raw pattern of the value, not a converted number: -128 as an SByte goes in as 0x80,
// and a double goes through bit_cast.
NrbfPrimitive Prim(NrbfPrimitiveType type, std::uint64_t bits) {
    return {type, bits, {}};
}

NrbfMember PrimMember(std::string name, NrbfPrimitive value) {
    const NrbfPrimitiveType type = value.type;
    return {std::move(name), NrbfTypeInfo::Primitive(type), std::move(value)};
}

NrbfTypeInfo Kind(NrbfBinaryType kind, NrbfPrimitiveType primitive = NrbfPrimitiveType::Int32) {
    NrbfTypeInfo info;
    info.binaryType = kind;
    info.primitive = primitive;
    return info;
}

ArrayPtr MakeArray(NrbfTypeInfo element, std::vector<NrbfValue> elements,
                   NrbfArrayKind kind = NrbfArrayKind::Single,
                   std::vector<std::int32_t> lengths = {},
                   std::vector<std::int32_t> lowerBounds = {}) {
    auto array = std::make_shared<NrbfArray>();
    array->kind = kind;
    array->element = std::move(element);
    // Without lengths the array has one dimension, as long as its elements. The size is read here,
    // before elements is moved from below.
    array->lengths = lengths.empty()
                         ? std::vector<std::int32_t>{static_cast<std::int32_t>(elements.size())}
                         : lengths;
    array->lowerBounds = std::move(lowerBounds);
    array->elements = std::move(elements);
    return array;
}

// A graph that uses every primitive, every array record, null runs of each length class,
// nested value types, a second library and an object referenced twice.
ObjectPtr SampleGraph() {
    const std::string lib = "Sample, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
    const std::string other = "Other, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    // Makes a new object on each call; true marks it as a value type, which stands inline and is
    // not referred to.
    auto point = [&](std::int32_t x, std::int32_t y) {
        return MakeObject(
            "Point", lib, true,
            {PrimMember("x", NrbfPrimitive::Int32(x)), PrimMember("y", NrbfPrimitive::Int32(y))});
    };
    // This one pointer is used for "first", "again" and a slot of "objects". The text is split
    // into two literals because a hex escape takes in every hex digit that follows, and d and e
    // are hex digits.
    const ObjectPtr shared = MakeObject("Node", other, false,
                                        {{"label", NrbfTypeInfo::String(),
                                          std::string("n\xC3\xB6"
                                                      "de")}});
    // Nulls in an array can be written as runs, and the run lengths 3, 300 and 1 match the three
    // null records: a one-byte count, a four-byte count since 300 is above 255, and the single
    // null. The array has 3 + 1 + 300 + 1 + 1 = 306 slots.
    std::vector<NrbfValue> objects(3, NrbfNull{});
    objects.emplace_back(shared);
    objects.insert(objects.end(), 300, NrbfNull{});
    objects.emplace_back(Prim(NrbfPrimitiveType::Double, std::bit_cast<std::uint64_t>(1.5)));
    objects.emplace_back(NrbfNull{});

    // A decimal is kept as text, so its bits stay 0 and the trailing zero of -12.50 survives.
    NrbfPrimitive decimal{NrbfPrimitiveType::Decimal, 0, "-12.50"};
    // Many values sit where a conversion would go wrong: sign bits set in small and large
    // integers, -0.0, and chars of one, two and three UTF-8 bytes (0x41, 0x416, 0x20AC). The time
    // span is 36000000000 ticks of 100 ns, one hour. "grid" has 2 * 3 = 6 elements and lower
    // bounds of 1 and -1. "empty" and "none" keep an empty string apart from a null.
    return MakeObject(
        "Sample.Root", lib, false,
        {
            PrimMember("b", NrbfPrimitive::Bool(true)),
            PrimMember("i8", Prim(NrbfPrimitiveType::SByte, 0x80)),
            PrimMember("u8", Prim(NrbfPrimitiveType::Byte, 0xFE)),
            PrimMember("i16", Prim(NrbfPrimitiveType::Int16, 0x8001)),
            PrimMember("u16", Prim(NrbfPrimitiveType::UInt16, 0xFFFF)),
            PrimMember("i32", NrbfPrimitive::Int32(-123456)),
            PrimMember("u32", Prim(NrbfPrimitiveType::UInt32, 0xDEADBEEF)),
            PrimMember("i64", Prim(NrbfPrimitiveType::Int64, 0x8000000000000001ull)),
            PrimMember("u64", Prim(NrbfPrimitiveType::UInt64, ~0ull)),
            PrimMember("f", NrbfPrimitive::Single(-0.0f)),
            PrimMember("d", Prim(NrbfPrimitiveType::Double, std::bit_cast<std::uint64_t>(2.25))),
            PrimMember("c1", Prim(NrbfPrimitiveType::Char, 'A')),
            PrimMember("c2", Prim(NrbfPrimitiveType::Char, 0x416)),
            PrimMember("c3", Prim(NrbfPrimitiveType::Char, 0x20AC)),
            PrimMember("dec", decimal),
            PrimMember("ts", Prim(NrbfPrimitiveType::TimeSpan, 36000000000ull)),
            PrimMember("dt", Prim(NrbfPrimitiveType::DateTime, 0x48D4C2A5E1B2C000ull)),
            {"s", NrbfTypeInfo::String(), std::string("h\xC3\xA9llo")},
            {"empty", NrbfTypeInfo::String(), std::string()},
            {"none", NrbfTypeInfo::String(), NrbfNull{}},
            {"p1", NrbfTypeInfo::Class("Point", lib), point(1, 2)},
            {"p2", NrbfTypeInfo::Class("Point", lib), point(-3, 4)},
            {"first", NrbfTypeInfo::Class("Node", other), shared},
            {"again", NrbfTypeInfo::Class("Node", other), shared},
            {"boxed", Kind(NrbfBinaryType::Object), NrbfPrimitive::Int32(5)},
            {"text", Kind(NrbfBinaryType::Object), std::string("plain")},
            {"ints", Kind(NrbfBinaryType::PrimitiveArray),
             MakeArray(
                 NrbfTypeInfo::Primitive(NrbfPrimitiveType::Int32),
                 {NrbfPrimitive::Int32(1), NrbfPrimitive::Int32(2), NrbfPrimitive::Int32(3)})},
            {"strings", Kind(NrbfBinaryType::StringArray),
             MakeArray(NrbfTypeInfo::String(), {std::string("a"), NrbfNull{}, std::string("b")})},
            {"objects", Kind(NrbfBinaryType::ObjectArray),
             MakeArray(Kind(NrbfBinaryType::Object), objects)},
            {"grid", NrbfTypeInfo::SystemClass("System.Int32[,]"),
             MakeArray(NrbfTypeInfo::Primitive(NrbfPrimitiveType::Int32),
                       {NrbfPrimitive::Int32(1), NrbfPrimitive::Int32(2), NrbfPrimitive::Int32(3),
                        NrbfPrimitive::Int32(4), NrbfPrimitive::Int32(5), NrbfPrimitive::Int32(6)},
                       NrbfArrayKind::RectangularOffset, {2, 3}, {1, -1})},
            {"points", NrbfTypeInfo::Class("Point[]", lib),
             MakeArray(NrbfTypeInfo::Class("Point", lib), {point(5, 6), point(7, 8)})},
            {"nothing", NrbfTypeInfo::Class("Point[]", lib), NrbfNull{}},
        });
}

bool Same(const NrbfValue& a, const NrbfValue& b);

// Compares contents, not pointers, down through the members in order. It neither notices that one
// object is reached twice nor stops on a cycle, so it may only be given graphs without cycles.
bool SameObject(const NrbfObject& a, const NrbfObject& b) {
    if (a.typeName != b.typeName || a.library != b.library || a.valueType != b.valueType ||
        a.members.size() != b.members.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.members.size(); ++i) {
        const NrbfMember& x = a.members[i];
        const NrbfMember& y = b.members[i];
        if (x.name != y.name || !(x.type == y.type) || !Same(x.value, y.value)) return false;
    }
    return true;
}

bool Same(const NrbfValue& a, const NrbfValue& b) {
    // Equal index means the same alternative on both sides, which makes the std::get calls on b
    // below valid.
    if (a.index() != b.index()) return false;
    if (const auto* x = std::get_if<ObjectPtr>(&a)) return SameObject(**x, *std::get<ObjectPtr>(b));
    if (const auto* x = std::get_if<ArrayPtr>(&a)) {
        const NrbfArray& y = *std::get<ArrayPtr>(b);
        if ((*x)->kind != y.kind || !((*x)->element == y.element) || (*x)->lengths != y.lengths ||
            (*x)->lowerBounds != y.lowerBounds || (*x)->elements.size() != y.elements.size()) {
            return false;
        }
        for (std::size_t i = 0; i < y.elements.size(); ++i) {
            if (!Same((*x)->elements[i], y.elements[i])) return false;
        }
        return true;
    }
    return a == b;
}

TEST(Nrbf, AGraphComesBackAsItWentOutAndWritesTheSameBytesAgain) {
    const ObjectPtr graph = SampleGraph();
    const std::vector<std::uint8_t> bytes = NrbfWrite(*graph);
    const ObjectPtr back = NrbfRead(bytes);

    EXPECT_TRUE(SameObject(*graph, *back));
    // One object referenced twice is one object again.
    EXPECT_EQ(std::get<ObjectPtr>(back->Find("first")->value),
              std::get<ObjectPtr>(back->Find("again")->value));
    // Writing again catches what SameObject does not look at, such as the sharing of objects.
    EXPECT_EQ(NrbfWrite(*back), bytes);
}

// Builds streams by hand, for the record shapes our writer never uses and for broken ones.
struct Bytes {
    std::vector<std::uint8_t> v;
    Bytes& U8(int b) {
        v.push_back(static_cast<std::uint8_t>(b));
        return *this;
    }
    // Little-endian, low byte first. The cast to unsigned keeps the shift of a negative number
    // plain: -1 becomes FF FF FF FF.
    Bytes& I32(std::int32_t n) {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<int>((static_cast<std::uint32_t>(n) >> (8 * i)) & 0xFF));
        return *this;
    }
    // The length prefix holds 7 bits a byte, so one byte covers lengths up to 127; the cases with
    // longer or bad prefixes write them out by hand.
    Bytes& Str(std::string_view s) {
        U8(static_cast<int>(s.size()));  // the tests keep strings under 128 bytes
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    // 17 bytes: the record type 0, then the root's id, the header id -1 and the version 1.0 as
    // four numbers of 4 bytes.
    Bytes& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    // A runtime class with one member "m" of declared type Object; its value follows.
    Bytes& Holder(std::int32_t id) { return U8(4).I32(id).Str("Holder").I32(1).Str("m").U8(2); }
    Bytes& End() { return U8(11); }
};

TEST(Nrbf, ReadsUntypedRecordsLibrariesBetweenRecordsAndForwardReferences) {
    // Ids tie this stream together: the root 1 names library 2 and refers to 4, whose member
    // refers to array 6, whose middle slot holds object 8 of library 7.
    Bytes b;
    b.Header(1);
    b.U8(12).I32(2).Str("Lib");
    // ClassWithMembers: no member types, so every value is a record of its own.
    b.U8(3).I32(1).Str("Untyped").I32(3).Str("n").Str("s").Str("r").I32(2);
    b.U8(8).U8(8).I32(7);          // MemberPrimitiveTyped Int32 7
    b.U8(6).I32(3).Str("x");       // BinaryObjectString
    b.U8(9).I32(4);                // MemberReference to a record that comes later
    b.U8(12).I32(5).Str("Other");  // a library between top-level records
    b.U8(2).I32(4).Str("Holder2").I32(1).Str("list");  // SystemClassWithMembers
    b.U8(9).I32(6);
    b.U8(16).I32(6).I32(5);        // ArraySingleObject of 5
    b.U8(13).U8(2);                // two nulls
    b.U8(12).I32(7).Str("Third");  // a library just before the record that needs it
    b.U8(5).I32(8).Str("Leaf").I32(0).I32(7);
    b.U8(14).I32(2);  // two more nulls, the long form
    b.End();

    const ObjectPtr root = NrbfRead(b.v);
    EXPECT_EQ(root->typeName, "Untyped");
    EXPECT_EQ(root->library, "Lib");
    EXPECT_EQ(std::get<NrbfPrimitive>(root->Find("n")->value), NrbfPrimitive::Int32(7));
    EXPECT_EQ(std::get<std::string>(root->Find("s")->value), "x");
    const ObjectPtr holder = std::get<ObjectPtr>(root->Find("r")->value);
    EXPECT_EQ(holder->typeName, "Holder2");
    EXPECT_TRUE(holder->library.empty());
    const ArrayPtr list = std::get<ArrayPtr>(holder->Find("list")->value);
    ASSERT_EQ(list->elements.size(), 5u);
    for (const int i : {0, 1, 3, 4})
        EXPECT_TRUE(std::holds_alternative<NrbfNull>(list->elements[i]));
    const ObjectPtr leaf = std::get<ObjectPtr>(list->elements[2]);
    EXPECT_EQ(leaf->library, "Third");
    EXPECT_TRUE(leaf->valueType);  // it stood inline
}

struct BrokenStream {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;
};

// A stream is meant to be right up to its fault, so that the check named by the message is the one
// that stops it. Several lack an end record, since the reader must give up before that point.
std::vector<BrokenStream> BrokenStreams() {
    std::vector<BrokenStream> cases;
    auto add = [&](const char* name, const Bytes& b, const char* message) {
        cases.push_back({name, b.v, message});
    };
    add("empty", Bytes{}, "ends 1 bytes too early");
    add("no header", Bytes{}.U8(11), "does not start with a header");
    add("version", Bytes{}.U8(0).I32(1).I32(-1).I32(2).I32(0).End(), "format version 2.0");
    add("trailing bytes", Bytes{}.Header().Holder(1).U8(10).End().U8(0),
        "1 bytes follow the end record");
    add("string past the end", Bytes{}.Header().U8(6).I32(1).U8(100).U8('a'), "does not fit");
    // The four bytes of 0x80 add no bits and just move the shift on to 28, and the last one puts
    // in 8 << 28 = 2^31, one above the largest length allowed.
    add("length prefix above 2^31 - 1",
        Bytes{}.Header().U8(6).I32(1).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x08),
        "above 2^31 - 1");
    add("member count above the limit", Bytes{}.Header().U8(4).I32(1).Str("A").I32(0x7FFFFFFF),
        "above the limit");
    // 4000 is within the limit on member counts, so this has to fail on the few bytes left, which
    // cannot hold that many names.
    add("member count past the end", Bytes{}.Header().U8(4).I32(1).Str("A").I32(4000).Str("m"),
        "does not fit");
    add("negative array length", Bytes{}.Header().U8(16).I32(2).I32(-1), "is negative");
    add("array past the limit", Bytes{}.Header().U8(16).I32(2).I32(0x7FFFFFFF), "above the limit");
    add("rank of a single array", Bytes{}.Header().U8(7).I32(2).U8(0).I32(2).I32(1).I32(1),
        "cannot have rank 2");
    add("unknown record", Bytes{}.Header().U8(0x63), "cannot stand at the top level");
    add("remoting record", Bytes{}.Header().U8(21), "cannot stand at the top level");
    add("unknown member kind", Bytes{}.Header().U8(4).I32(1).Str("A").I32(1).Str("m").U8(9),
        "unknown member type kind 9");
    add("unknown primitive", Bytes{}.Header().U8(4).I32(1).Str("A").I32(1).Str("m").U8(0).U8(18),
        "unknown primitive type 18");
    add("dangling reference", Bytes{}.Header().Holder(1).U8(9).I32(9).End(),
        "names object 9, which the stream never holds");
    add("id defined twice",
        Bytes{}.Header().U8(6).I32(2).Str("a").U8(6).I32(2).Str("b").Holder(1).U8(10).End(),
        "object id 2 is defined twice");
    add("cycle", Bytes{}.Header().Holder(1).U8(9).I32(1).End(), "refers back to itself");
    add("class id without its class", Bytes{}.Header().U8(1).I32(1).I32(5).End(),
        "no class record with id 5");
    add("unknown library", Bytes{}.Header().U8(5).I32(1).Str("A").I32(0).I32(9).End(),
        "library id 9 has no library record");
    add("library defined twice", Bytes{}.Header().U8(12).I32(2).Str("L").U8(12).I32(2).Str("M"),
        "library id 2 is defined twice");
    // 0xC3 opens a two-byte character, but '(' is no continuation byte.
    add("bad UTF-8", Bytes{}.Header().U8(6).I32(1).Str("\xC3("), "not valid UTF-8");
    // C0 AF spells '/' (0x2F) in two bytes where one is enough, a form UTF-8 forbids.
    add("overlong UTF-8", Bytes{}.Header().U8(6).I32(1).Str("\xC0\xAF"), "not valid UTF-8");
    add("Boolean of 2",
        Bytes{}.Header().U8(4).I32(1).Str("A").I32(1).Str("m").U8(0).U8(1).U8(2).End(),
        "neither 0 nor 1");
    add("null run overruns its array", Bytes{}.Header().U8(16).I32(2).I32(2).U8(13).U8(3),
        "a run of 3 nulls overruns its array");
    add("null run outside an array", Bytes{}.Header().Holder(1).U8(13).U8(2), "outside an array");
    add("typed primitive in a string slot",
        Bytes{}.Header().U8(4).I32(1).Str("A").I32(1).Str("m").U8(1).U8(8).U8(8).I32(1),
        "typed primitive stands where a reference is declared");
    add("class record in a string slot",
        Bytes{}.Header().U8(4).I32(1).Str("A").I32(1).Str("m").U8(1).U8(4).I32(2).Str("B").I32(0),
        "cannot stand for this value");
    add("root that is a string", Bytes{}.Header(2).U8(6).I32(2).Str("x").End(),
        "the root object is not a class record");
    add("root that is missing", Bytes{}.Header(3).Holder(1).U8(10).End(),
        "root object 3, which the stream never holds");
    add("id 0", Bytes{}.Header().U8(6).I32(0).Str("x"), "object id 0");

    Bytes deep;
    deep.Header();
    // Each holder is the value of the one before it, so 100 would be open at once, well past 64.
    for (int i = 1; i <= 100; ++i) deep.Holder(-i);
    add("nesting", deep, "nest deeper than 64");

    // Arrays of many nulls cost a few bytes each but exceed the value budget.
    Bytes nulls;
    nulls.Header();
    // Each array takes 14 bytes (9 for its record, 5 for the run of nulls) and stands for 65536
    // values. Four reach 262144, so the fifth goes over.
    for (int i = 2; i <= 6; ++i) nulls.U8(16).I32(i).I32(1 << 16).U8(14).I32(1 << 16);
    add("too many values", nulls, "more than 262144 values");

    // A 1 KiB string referenced 20000 times would copy 20 MiB.
    Bytes copies;
    copies.Header().U8(6).I32(2).U8(0x80).U8(0x08);
    copies.v.resize(copies.v.size() + 1024, 'x');
    // The holder's member refers to string array 3, whose slots each refer to string 2 at 5 bytes
    // apiece, so a stream of about 100 KB asks for all those copies.
    copies.Holder(1).U8(9).I32(3).U8(17).I32(3).I32(20000);
    for (int i = 0; i < 20000; ++i) copies.U8(9).I32(2);
    copies.End();
    add("string copies", copies, "strings add up to more than");

    add("reference of the wrong kind",
        Bytes{}
            .Header()
            .U8(6)
            .I32(2)
            .Str("x")
            .U8(4)
            .I32(1)
            .Str("A")
            .I32(1)
            .Str("m")
            .U8(3)
            .Str("Some.Class")
            .U8(9)
            .I32(2)
            .End(),
        "not of the kind the member declares");
    add("root inside another record", Bytes{}.Header(-2).Holder(1).Holder(-2).U8(10).End(),
        "the root object stands inside another record");
    add("empty library name", Bytes{}.Header().U8(12).I32(2).Str(""), "empty name");
    return cases;
}

TEST(Nrbf, RefusesBrokenStreamsWithAMessageThatSaysWhy) {
    for (const BrokenStream& c : BrokenStreams()) {
        SCOPED_TRACE(c.name);
        test::ExpectRefused<NrbfError>([&] { NrbfRead(c.bytes); }, {c.message}, c.name);
    }
}

TEST(Nrbf, ErrorsGiveTheOffsetOfTheFaultyRecord) {
    const Bytes b = Bytes{}.Header().Holder(1).U8(9).I32(9).End();
    try {
        NrbfRead(b.v);
        FAIL() << "read without error";
    } catch (const NrbfError& e) {
        // 17 + 1 + 4 + 7 + 4 + 2 + 1 = 36: the header, then the holder's type, id, name with its
        // length byte, member count, member name and kind. So the offset is that of the reference
        // record's first byte.
        EXPECT_EQ(e.offset(), 17u + 1 + 4 + 7 + 4 + 2 + 1);  // header, then the holder record
        EXPECT_NE(std::string(e.what()).find("at offset 36"), std::string::npos) << e.what();
    }
}

TEST(Nrbf, EveryCutShortStreamIsAnError) {
    const std::vector<std::uint8_t> bytes = NrbfWrite(*SampleGraph());
    // Starts at 0, so the empty stream is included, and stops one short of the whole. Even the cut
    // that drops just the end record must be refused.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const std::span<const std::uint8_t> cut(bytes.data(), length);
        EXPECT_THROW(NrbfRead(cut), NrbfError) << "cut at " << length;
    }
}

TEST(Nrbf, DamagedStreamsReadOrFailCleanly) {
    const std::vector<std::uint8_t> bytes = NrbfWrite(*SampleGraph());
    // The fixed seed gives the same damage on each run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 random(1234);
    std::uniform_int_distribution<std::size_t> where(0, bytes.size() - 1);
    std::uniform_int_distribution<int> what(0, 255);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> damaged = bytes;
        // One to four bytes a round. A byte may be hit twice or get its old value back, so a
        // stream may also stay as it was.
        const int hits = 1 + round % 4;
        for (int i = 0; i < hits; ++i)
            damaged[where(random)] = static_cast<std::uint8_t>(what(random));
        // Either outcome is fine, but just NrbfError is caught: another exception, such as the
        // writer's invalid_argument for a graph the reader took, fails the test.
        try {
            const ObjectPtr root = NrbfRead(damaged);
            // Whatever was read must write and read again.
            NrbfRead(NrbfWrite(*root));
        } catch (const NrbfError&) {
        }
    }
}

// What the writer writes, the reader reads: a graph as deep as the reader takes goes through,
// one level deeper (through references or value types) is refused before a byte is written.
TEST(Nrbf, TheWriterKeepsToTheReadersDepthLimit) {
    for (const bool valueTypes : {false, true}) {
        SCOPED_TRACE(valueTypes ? "value types" : "references");
        // Builds a root with the given number of nodes below it, each held by the one before; the
        // root itself is not counted.
        auto chain = [&](int levels) {
            ObjectPtr root =
                MakeObject("Node", "", false, {PrimMember("n", NrbfPrimitive::Int32(0))});
            NrbfObject* last = root.get();
            for (int i = 1; i <= levels; ++i) {
                ObjectPtr next =
                    MakeObject("Node", "", valueTypes, {PrimMember("n", NrbfPrimitive::Int32(i))});
                last->members.push_back({"next", NrbfTypeInfo::SystemClass("Node"), next});
                // The parent's member now owns next, so this plain pointer stays valid after next
                // goes out of scope.
                last = next.get();
            }
            return root;
        };
        // kMaxDepth nodes below the root are the most that pass, and one more must be refused by
        // the writer itself.
        const std::vector<std::uint8_t> deepest = NrbfWrite(*chain(NrbfLimits::kMaxDepth));
        EXPECT_NO_THROW(NrbfRead(deepest));
        EXPECT_THROW(NrbfWrite(*chain(NrbfLimits::kMaxDepth + 1)), std::invalid_argument);
    }
    // An object that holds itself has no deepest level, and the writer must refuse it too instead
    // of recursing without end.
    ObjectPtr loop = MakeObject("Node", "", false, {});
    loop->members.push_back({"self", NrbfTypeInfo::SystemClass("Node"), loop});
    EXPECT_THROW(NrbfWrite(*loop), std::invalid_argument);
    loop->members.clear();  // the cycle would leak
}

}  // namespace
}  // namespace vb
