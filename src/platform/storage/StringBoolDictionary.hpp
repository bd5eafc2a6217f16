#pragma once
// A string-to-bool map that keeps what .NET's Dictionary<string, bool> writes about itself when
// serialised: its entries in insertion order, its change counter ("Version") and its bucket count
// ("HashSize"). Keeping them lets a file go in and out unchanged, and makes our file the one the
// formatter writes for a dictionary filled the same way.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/storage/Nrbf.hpp"

namespace vb {

class StringBoolDictionary {
  public:
    using Entry = std::pair<std::string, bool>;

    // Adds the key or replaces its value, like the indexer of .NET's dictionary.
    void Set(std::string key, bool value);
    // The value of `key`, or null when the key is absent.
    const bool* Find(std::string_view key) const;
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    std::int32_t Version() const { return version_; }
    std::int32_t HashSize() const { return hashSize_; }

    // Rebuilds a dictionary from its serialised state, as .NET does when it reads one.
    // Throws std::invalid_argument for a state .NET would refuse or never write.
    static StringBoolDictionary Restore(std::int32_t version, std::int32_t hashSize,
                                        std::vector<Entry> entries);

    // The declared type of a member that holds such a dictionary.
    static NrbfTypeInfo NrbfType();
    // The class names .NET writes for the dictionary, its comparer and its key/value pairs.
    static const std::string& NrbfClassName();
    static const std::string& NrbfComparerName();
    static const std::string& NrbfPairName();
    std::shared_ptr<NrbfObject> ToNrbf() const;
    // Throws NrbfError when the value is not a dictionary of this shape.
    static StringBoolDictionary FromNrbf(const NrbfValue& value, std::size_t offset);

    bool operator==(const StringBoolDictionary& other) const {
        return entries_ == other.entries_ && version_ == other.version_ &&
               hashSize_ == other.hashSize_;
    }

    static constexpr std::int32_t kMaxHashSize = 7199369;

  private:
    void Insert(std::string key, bool value);
    // Makes room in the index for `count` entries without growing it again.
    void Reserve(std::size_t count);
    void Index(std::size_t entry);
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // The entry's position, or kNone.
    std::size_t Position(std::string_view key) const;

    std::vector<Entry> entries_;
    // Where each key's entry is: open addressing over a power-of-two table, each slot an
    // entry's position plus one (0: empty), kept at most half full. Finding and adding a key
    // costs the same however many there are, so a save of any size is read in linear time.
    std::vector<std::uint32_t> slots_;
    std::int32_t version_ = 0;
    std::int32_t hashSize_ = 0;
};

}  // namespace vb
