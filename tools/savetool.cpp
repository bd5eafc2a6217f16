// savetool: turns a save file into JSON and back, for bug reports and for setting up a save by
// hand.
//   savetool to-json SAVE [OUT]     prints the save as JSON (or writes it to OUT)
//   savetool from-json JSON SAVE    writes a save file from JSON
// A save the game wrote goes to JSON and back into the same bytes: the JSON keeps the skin
// dictionary's "Version" and "HashSize", which the file carries too.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/storage/FileStore.hpp"
#include "platform/storage/Nrbf.hpp"
#include "services/SaveData.hpp"
#include "services/SaveSystem.hpp"

namespace {

using Json = nlohmann::ordered_json;
using vb::SaveData;

// Marks a fault in the JSON's content, so that main can name the input file beside the message. It
// derives from std::runtime_error, so its handler must stand before the one for std::exception.
class JsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The float's shortest decimal form when it reads back as the same float, else its exact value.
Json FloatToJson(float value) {
    // JSON has no number for these three, so they are written as strings, which FloatFromJson
    // reads back.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char text[32];
    // std::to_chars adds no terminator, so the text is cut at the returned end before strtod sees
    // it.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    const double shortest = std::strtod(std::string(text, end).c_str(), nullptr);
    // For 0.1f the text is "0.1", and the double 0.1 narrows back to the same float, so the JSON
    // shows 0.1 instead of 0.10000000149011612. Widening the float loses nothing, so the fallback
    // reads back correctly as well.
    return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

// Whole numbers are accepted too, so 3 reads as 3.0. Of strings, just the three spellings that
// FloatToJson writes are taken. The where argument is the path shown in the message.
float FloatFromJson(const Json& j, const std::string& where) {
    if (j.is_number()) return static_cast<float>(j.get<double>());
    if (j == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (j == "Infinity") return std::numeric_limits<float>::infinity();
    if (j == "-Infinity") return -std::numeric_limits<float>::infinity();
    throw JsonError(where + " must be a number");
}

std::int32_t IntFromJson(const Json& j, const std::string& where) {
    // A value such as 3.0 is refused, since it parses as a floating-point number. The range is
    // checked in 64 bits before narrowing, so 2147483648 is an error and does not wrap to a
    // negative number.
    if (!j.is_number_integer() ||
        j.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
        j.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
        throw JsonError(where + " must be a 32-bit integer");
    }
    return static_cast<std::int32_t>(j.get<std::int64_t>());
}

// The result refers into the object passed in, which must outlive it.
const Json& Member(const Json& object, const char* name, const std::string& where) {
    const auto it = object.find(name);
    if (it == object.end()) throw JsonError(where + " has no \"" + name + "\"");
    return *it;
}

// Turns a misspelt optional member into an error instead of silently dropping it. It does not ask
// for the names to be present; Member does that.
void OnlyMembers(const Json& object, std::initializer_list<std::string_view> names,
                 const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(names.begin(), names.end(), key) == names.end()) {
            throw JsonError(where + " has an unknown member \"" + key + "\"");
        }
    }
}

Json SkinsToJson(const vb::StringBoolDictionary& skins) {
    Json pairs = Json::array();
    // An array keeps the pairs in the dictionary's own order. The braces hold name and value
    // pairs, which the JSON library turns into one object for each entry.
    for (const auto& [key, value] : skins) pairs.push_back({{"key", key}, {"value", value}});
    return {{"Version", skins.Version()}, {"HashSize", skins.HashSize()}, {"KeyValuePairs", pairs}};
}

vb::StringBoolDictionary SkinsFromJson(const Json& j, const std::string& where) {
    if (!j.is_object()) throw JsonError(where + " must be an object");
    OnlyMembers(j, {"Version", "HashSize", "KeyValuePairs"}, where);
    const Json& pairs = Member(j, "KeyValuePairs", where);
    if (!pairs.is_array()) throw JsonError(where + ".KeyValuePairs must be an array");
    std::vector<vb::StringBoolDictionary::Entry> entries;
    for (const Json& pair : pairs) {
        // Each pair that passes adds one entry, so the count so far is also the index of the pair
        // being read.
        const std::string at = where + ".KeyValuePairs[" + std::to_string(entries.size()) + "]";
        if (!pair.is_object()) throw JsonError(at + " must be an object");
        OnlyMembers(pair, {"key", "value"}, at);
        const Json& key = Member(pair, "key", at);
        const Json& value = Member(pair, "value", at);
        if (!key.is_string()) throw JsonError(at + ".key must be a string");
        if (!value.is_boolean()) throw JsonError(at + ".value must be true or false");
        entries.emplace_back(key.get<std::string>(), value.get<bool>());
    }
    const bool version = j.contains("Version");
    const bool hashSize = j.contains("HashSize");
    // The two numbers describe one dictionary together, so a file that gives Version alone is
    // refused.
    if (version != hashSize)
        throw JsonError(where + " needs both Version and HashSize, or neither");
    // Only std::invalid_argument is caught, to put the path in front of its message. A JsonError
    // from IntFromJson is a runtime_error, so it passes through with the path it already has.
    try {
        if (version) {
            return vb::StringBoolDictionary::Restore(
                IntFromJson(j["Version"], where + ".Version"),
                IntFromJson(j["HashSize"], where + ".HashSize"), std::move(entries));
        }
        // No history given: the dictionary the game builds by adding the pairs in order.
        vb::StringBoolDictionary skins;
        for (auto& [key, value] : entries) {
            // The test must come before Set, which is handed the key by move. A repeated key is an
            // error, so no pair silently replaces an earlier one.
            if (skins.ContainsKey(key))
                throw std::invalid_argument("the key \"" + key + "\" appears twice");
            skins.Set(std::move(key), value);
        }
        return skins;
    } catch (const std::invalid_argument& e) {
        throw JsonError(where + ": " + e.what());
    }
}

Json ToJson(const SaveData& data) {
    Json j = Json::object();
    // The field table drives the output: a field listed there appears in the JSON without further
    // code if its type is handled below, and ordered_json keeps the table's order.
    for (const SaveData::Field& field : SaveData::Fields()) {
        const std::string name(field.name);
        std::visit(
            [&](auto pointer) {
                const auto& value = data.*pointer;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, float>) {
                    j[name] = FloatToJson(value);
                } else if constexpr (std::is_same_v<T, vb::LanguageChange>) {
                    j[name] = vb::LanguageChangeName(value);
                } else if constexpr (std::is_same_v<T, vb::SerializableVector2>) {
                    j[name] = {{"playerX", FloatToJson(value.playerX)},
                               {"playerY", FloatToJson(value.playerY)}};
                } else if constexpr (std::is_same_v<T, vb::StringBoolDictionary>) {
                    j[name] = SkinsToJson(value);
                } else {
                    // Booleans and 32-bit integers end up here, as JSON holds them directly.
                    j[name] = value;
                }
            },
            field.member);
    }
    return j;
}

SaveData FromJson(const Json& j) {
    if (!j.is_object()) throw JsonError("the JSON must be an object of the save's fields");
    // Unknown names are looked for before missing ones, so a misspelt field is reported under the
    // name that was typed, not as the absence of the right one.
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const SaveData::Field& field : SaveData::Fields()) known = known || field.name == key;
        if (!known) throw JsonError("unknown field \"" + key + "\"");
    }
    SaveData data;
    for (const SaveData::Field& field : SaveData::Fields()) {
        const std::string name(field.name);
        // No field is optional: a default value is never filled in without a word.
        if (!j.contains(name)) throw JsonError("the field \"" + name + "\" is missing");
        const Json& value = j[name];
        std::visit(
            [&](auto pointer) {
                auto& target = data.*pointer;
                using T = std::decay_t<decltype(target)>;
                if constexpr (std::is_same_v<T, bool>) {
                    if (!value.is_boolean()) throw JsonError(name + " must be true or false");
                    target = value.get<bool>();
                } else if constexpr (std::is_same_v<T, float>) {
                    target = FloatFromJson(value, name);
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    target = IntFromJson(value, name);
                } else if constexpr (std::is_same_v<T, vb::LanguageChange>) {
                    // Anything but a string becomes an empty result, so a number and an unknown
                    // code give the same message.
                    const auto language = value.is_string()
                                              ? vb::ParseLanguageChange(value.get<std::string>())
                                              : std::nullopt;
                    if (!language) throw JsonError(name + " must be one of EN PT ES FR DE IT RU");
                    target = *language;
                } else if constexpr (std::is_same_v<T, vb::SerializableVector2>) {
                    if (!value.is_object()) throw JsonError(name + " must be an object");
                    OnlyMembers(value, {"playerX", "playerY"}, name);
                    target = {FloatFromJson(Member(value, "playerX", name), name + ".playerX"),
                              FloatFromJson(Member(value, "playerY", name), name + ".playerY")};
                } else {
                    // The last branch stands for the skin dictionary, so a field of a new type
                    // needs a branch of its own above it.
                    target = SkinsFromJson(value, name);
                }
            },
            field.member);
    }
    return data;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    // The save system's size limit is handed over for JSON input as well as for saves.
    return vb::ReadWholeFile(path, vb::SaveSystem::kMaxFileBytes);
}

int ToJsonCommand(const std::string& savePath, const char* outPath) {
    // The JSON shows the record as the game would read it; what was mended is told on stderr.
    vb::SaveReadReport report;
    const SaveData data = vb::DecodeSaveData(ReadFile(savePath), &report);
    // Notes go to stderr so that stdout carries nothing but JSON and can be piped.
    for (const std::string& note : report.notes) {
        std::cerr << "savetool: " << savePath << ": " << note << "\n";
    }
    // Indents by two and leaves non-ASCII text as UTF-8. The whole text is built before any
    // output, so a failed conversion prints no partial JSON.
    const std::string text = ToJson(data).dump(2, ' ', false) + "\n";
    if (outPath == nullptr) {
        std::cout << text;
        // Flushing here brings out a write error, such as a full disk, while it can still change
        // the exit code.
        return std::cout.flush() ? 0 : 1;
    }
    vb::WriteFileAtomically(
        outPath, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return 0;
}

int FromJsonCommand(const std::string& jsonPath, const std::string& savePath) {
    const std::vector<std::uint8_t> text = ReadFile(jsonPath);
    Json j;
    try {
        j = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // Rethrown as a JsonError so that main prints the input path with it.
        throw JsonError(std::string("not valid JSON: ") + e.what());
    }
    // Checking and encoding finish before the write is called, so bad JSON leaves an existing save
    // as it was.
    vb::WriteFileAtomically(savePath, vb::EncodeSaveData(FromJson(j)));
    return 0;
}

int Usage() {
    std::cerr << "usage: savetool to-json SAVE [OUT]\n"
                 "       savetool from-json JSON SAVE\n";
    // A wrong command line returns 2, which sets it apart from 1 for a failed conversion and 0 for
    // success.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "to-json" && (argc == 3 || argc == 4)) {
            return ToJsonCommand(argv[2], argc == 4 ? argv[3] : nullptr);
        }
        if (command == "from-json" && argc == 4) return FromJsonCommand(argv[2], argv[3]);
        return Usage();
    } catch (const JsonError& e) {
        // Reading argv[2] is possible here because the commands, where this error arises, run only
        // with at least three arguments.
        std::cerr << "savetool: " << argv[2] << ": " << e.what() << "\n";
    } catch (const vb::NrbfError& e) {
        std::cerr << "savetool: " << argv[2] << " is not a readable save file: " << e.what()
                  << "\n";
    } catch (const std::exception& e) {
        // No path is added, because the failure may concern the output as well as the input.
        std::cerr << "savetool: " << e.what() << "\n";
    }
    return 1;
}
