#include "platform/storage/StringBoolDictionary.hpp"

#include <array>
#include <functional>
#include <stdexcept>

namespace vb {
namespace {

constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Puts each argument in its own brackets and qualifies it with kCoreLibrary, so the arguments must
// be types of that library. One argument gives name[[argument, library]], and two give
// name[[first, library],[second, library]].
std::string Generic(std::string_view name, std::initializer_list<std::string_view> arguments) {
    std::string text(name);
    text += '[';
    bool first = true;
    for (const std::string_view argument : arguments) {
        if (!first) text += ',';
        first = false;
        text += '[';
        text += argument;
        text += ", ";
        text += kCoreLibrary;
        text += ']';
    }
    text += ']';
    return text;
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::string& DictionaryName() {
    static const std::string name =
        Generic("System.Collections.Generic.Dictionary`2", {"System.String", "System.Boolean"});
    return name;
}
const std::string& ComparerName() {
    static const std::string name =
        Generic("System.Collections.Generic.GenericEqualityComparer`1", {"System.String"});
    return name;
}
const std::string& PairName() {
    static const std::string name =
        Generic("System.Collections.Generic.KeyValuePair`2", {"System.String", "System.Boolean"});
    return name;
}

// The bucket counts .NET's dictionary grows through.
constexpr std::array<std::int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,
    71,      89,      107,     131,     163,     197,     239,     293,     353,
    431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
    62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
    324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
    1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

bool IsPrime(std::int64_t n) {
    // Even numbers are settled here, with 2 as the only even prime, so the loop has to try odd
    // divisors only.
    if (n < 2 || n % 2 == 0) return n == 2;
    for (std::int64_t d = 3; d * d <= n; d += 2) {
        if (n % d == 0) return false;
    }
    return true;
}

// Returns the first table entry that is not below min: 0 gives 3, 6 gives 7 and 14 gives 17. A min
// above the last entry, 7199369, is searched for instead.
std::int32_t GetPrime(std::int64_t min) {
    for (const std::int32_t prime : kPrimes) {
        if (prime >= min) return prime;
    }
    // Setting the lowest bit makes the start odd, so steps of 2 stay on odd numbers. A prime n is
    // passed over when n - 1 divides by 101, and the upper bound keeps the result within 32 bits.
    for (std::int64_t n = min | 1; n < 0x7FFFFFFF; n += 2) {
        if (IsPrime(n) && (n - 1) % 101 != 0) return static_cast<std::int32_t>(n);
    }
    return static_cast<std::int32_t>(min);
}

[[noreturn]] void Fail(const std::string& what, std::size_t offset) {
    throw NrbfError("string-to-bool dictionary: " + what, offset);
}

// Checks the stored type as well as the presence, so the caller can use the matching As...
// accessor directly. The reference points into the object and lasts only as long as its member
// list is unchanged.
const NrbfPrimitive& PrimitiveMember(const NrbfObject& object, std::string_view name,
                                     NrbfPrimitiveType type) {
    const NrbfMember* member = object.Find(name);
    const auto* value = member != nullptr ? std::get_if<NrbfPrimitive>(&member->value) : nullptr;
    if (value == nullptr || value->type != type) {
        Fail("the member \"" + std::string(name) + "\" is missing or of the wrong type",
             object.offset);
    }
    return *value;
}

}  // namespace

void StringBoolDictionary::Insert(std::string key, bool value) {
    if (hashSize_ == 0) {
        hashSize_ = GetPrime(0);
    } else if (entries_.size() == static_cast<std::size_t>(hashSize_)) {
        hashSize_ = GetPrime(2 * static_cast<std::int64_t>(entries_.size()));
    }
    entries_.emplace_back(std::move(key), value);
    if (2 * entries_.size() > slots_.size()) {
        Reserve(entries_.size());
    } else {
        Index(entries_.size() - 1);
    }
}

void StringBoolDictionary::Reserve(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    if (size <= slots_.size()) return;
    slots_.assign(size, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) Index(i);
}

void StringBoolDictionary::Index(std::size_t entry) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(entries_[entry].first) & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(entry + 1);
}

std::size_t StringBoolDictionary::Position(std::string_view key) const {
    if (slots_.empty()) return kNone;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(key) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t at = slots_[slot];
        if (at == 0) return kNone;
        if (entries_[at - 1].first == key) return at - 1;
    }
}

void StringBoolDictionary::Set(std::string key, bool value) {
    if (const std::size_t at = Position(key); at != kNone) {
        entries_[at].second = value;
    } else {
        Insert(std::move(key), value);
    }
    ++version_;
}

const bool* StringBoolDictionary::Find(std::string_view key) const {
    const std::size_t at = Position(key);
    return at == kNone ? nullptr : &entries_[at].second;
}

StringBoolDictionary StringBoolDictionary::Restore(std::int32_t version, std::int32_t hashSize,
                                                   std::vector<Entry> entries) {
    if (hashSize < 0 || hashSize > kMaxHashSize) {
        throw std::invalid_argument("HashSize " + std::to_string(hashSize) + " is out of range");
    }
    if (hashSize == 0 && !entries.empty()) {
        throw std::invalid_argument("HashSize is 0 but there are " +
                                    std::to_string(entries.size()) + " pairs");
    }
    StringBoolDictionary dictionary;
    dictionary.hashSize_ = hashSize;
    dictionary.entries_.reserve(entries.size());
    dictionary.Reserve(entries.size());
    for (Entry& entry : entries) {
        if (dictionary.ContainsKey(entry.first)) {
            throw std::invalid_argument("the key \"" + entry.first + "\" appears twice");
        }
        dictionary.Insert(std::move(entry.first), entry.second);
    }
    dictionary.version_ = version;
    return dictionary;
}

const std::string& StringBoolDictionary::NrbfClassName() {
    return DictionaryName();
}
const std::string& StringBoolDictionary::NrbfComparerName() {
    return ComparerName();
}
const std::string& StringBoolDictionary::NrbfPairName() {
    return PairName();
}

NrbfTypeInfo StringBoolDictionary::NrbfType() {
    return NrbfTypeInfo::SystemClass(DictionaryName());
}

std::shared_ptr<NrbfObject> StringBoolDictionary::ToNrbf() const {
    auto comparer = std::make_shared<NrbfObject>();
    comparer->typeName = ComparerName();

    auto dictionary = std::make_shared<NrbfObject>();
    dictionary->typeName = DictionaryName();
    dictionary->members = {
        {"Version", NrbfTypeInfo::Primitive(NrbfPrimitiveType::Int32),
         NrbfPrimitive::Int32(version_)},
        {"Comparer", NrbfTypeInfo::SystemClass(ComparerName()), comparer},
        {"HashSize", NrbfTypeInfo::Primitive(NrbfPrimitiveType::Int32),
         NrbfPrimitive::Int32(hashSize_)},
    };
    // An empty dictionary that never held storage sends no pairs at all.
    if (hashSize_ == 0) return dictionary;

    // Depends on the bucket count, not on the entries: a dictionary restored with a count of 3 and
    // no pairs still writes an array, of length 0.
    auto pairs = std::make_shared<NrbfArray>();
    pairs->element = NrbfTypeInfo::SystemClass(PairName());
    pairs->lengths = {static_cast<std::int32_t>(entries_.size())};
    pairs->elements.reserve(entries_.size());
    for (const auto& [key, value] : entries_) {
        auto pair = std::make_shared<NrbfObject>();
        pair->typeName = PairName();
        // KeyValuePair is a struct in .NET, unlike the dictionary and its comparer, which are
        // classes.
        pair->valueType = true;
        pair->members = {{"key", NrbfTypeInfo::String(), key},
                         {"value", NrbfTypeInfo::Primitive(NrbfPrimitiveType::Boolean),
                          NrbfPrimitive::Bool(value)}};
        pairs->elements.emplace_back(std::move(pair));
    }
    dictionary->members.push_back(
        {"KeyValuePairs", NrbfTypeInfo::SystemClass(PairName() + "[]"), std::move(pairs)});
    return dictionary;
}

// The offset passed in serves only the first check; after that, errors give the offset of the
// record they concern.
StringBoolDictionary StringBoolDictionary::FromNrbf(const NrbfValue& value, std::size_t offset) {
    const auto* holder = std::get_if<std::shared_ptr<NrbfObject>>(&value);
    if (holder == nullptr) Fail("not a dictionary record", offset);
    const NrbfObject& object = **holder;
    // An unknown member has no place in this class and would be lost when writing back, so it is
    // refused.
    for (const NrbfMember& member : object.members) {
        if (member.name != "Version" && member.name != "Comparer" && member.name != "HashSize" &&
            member.name != "KeyValuePairs") {
            Fail("unexpected member \"" + member.name + "\"", object.offset);
        }
    }
    const std::int32_t version =
        PrimitiveMember(object, "Version", NrbfPrimitiveType::Int32).AsInt32();
    const std::int32_t hashSize =
        PrimitiveMember(object, "HashSize", NrbfPrimitiveType::Int32).AsInt32();
    // Only its presence as an object is required. Nothing of it is kept, as ToNrbf makes a new
    // comparer record each time.
    const NrbfMember* comparer = object.Find("Comparer");
    if (comparer == nullptr ||
        !std::holds_alternative<std::shared_ptr<NrbfObject>>(comparer->value)) {
        Fail("the member \"Comparer\" is missing or not an object", object.offset);
    }

    std::vector<Entry> entries;
    const NrbfMember* pairs = object.Find("KeyValuePairs");
    // An absent member and a null one both mean no pairs, which is accepted only with a HashSize
    // of 0.
    if (pairs != nullptr && !std::holds_alternative<NrbfNull>(pairs->value)) {
        const auto* array = std::get_if<std::shared_ptr<NrbfArray>>(&pairs->value);
        if (array == nullptr || (*array)->lengths.size() != 1) {
            Fail("\"KeyValuePairs\" is not a one-dimensional array", object.offset);
        }
        entries.reserve((*array)->elements.size());
        for (const NrbfValue& element : (*array)->elements) {
            const auto* pair = std::get_if<std::shared_ptr<NrbfObject>>(&element);
            // With exactly two members, finding both "key" and "value" below also proves that
            // there is no other.
            if (pair == nullptr || (*pair)->members.size() != 2) {
                Fail("a key/value pair is not a record of two members", (*array)->offset);
            }
            const NrbfMember* key = (*pair)->Find("key");
            const auto* text = key != nullptr ? std::get_if<std::string>(&key->value) : nullptr;
            if (text == nullptr)
                Fail("a pair's \"key\" is missing or not a string", (*pair)->offset);
            entries.emplace_back(
                *text, PrimitiveMember(**pair, "value", NrbfPrimitiveType::Boolean).AsBool());
        }
    } else if (hashSize != 0) {
        Fail("HashSize is " + std::to_string(hashSize) + " but \"KeyValuePairs\" is missing",
             object.offset);
    }
    // Restore knows nothing of file positions and throws std::invalid_argument; turning that into
    // an NrbfError adds the offset and leaves callers one error type for bad content.
    try {
        return Restore(version, hashSize, std::move(entries));
    } catch (const std::invalid_argument& e) {
        Fail(e.what(), object.offset);
    }
}

}  // namespace vb
