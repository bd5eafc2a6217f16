// The structure-aware pass over the game's own data files: a copy of assets/ is changed one value
// at a time to an extreme of its kind (a number to 0, -1, 1e-30, 1e39, the edges of a 32-bit
// integer or the string "NaN"; a string to nothing or to a long one; a list to an empty one), and
// the game (the ASan + UBSan build) runs a scene that reads the file, headless, under random
// input. It may refuse the file (exit 1 and one line, before any frame; or, for a file read
// during play, one line that names it) or play on; a crash, a sanitizer report, any other
// engine error line, a hang or any other exit is a finding, kept with what changed and how to
// run it again.
//
//   asset_mutator GAME ASSETS WORK ARTIFACTS SECONDS SEED
//
// WORK is this process's own folder (the copy of the data lives there); SEED picks the changes,
// so a run repeats. Exits 1 at the first finding, 0 when SECONDS pass without one.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr int kFrames = 90;
constexpr int kTimeLimitSeconds = 90;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A value of a file, by its JSON pointer.
struct Leaf {
    Json::json_pointer where;
    Json::value_t kind;
};

void Leaves(const Json& j, const Json::json_pointer& at, std::vector<Leaf>& out) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (key == "comment") continue;  // read by nobody
            Leaves(value, at / key, out);
        }
    } else if (j.is_array()) {
        if (!j.empty()) out.push_back({at, Json::value_t::array});
        for (std::size_t i = 0; i < j.size(); ++i) Leaves(j[i], at / i, out);
    } else if (!j.is_null()) {
        out.push_back({at, j.type()});
    }
}

// An extreme of the value's kind, as JSON text (1e39 is written as it stands: no double
// rounds it, and the game must see it as a file would hold it).
std::string Extreme(const Json& value, Json::value_t kind, std::mt19937_64& random) {
    const auto pick = [&](std::initializer_list<std::string> choices) {
        const std::vector<std::string> list(choices);
        return list[random() % list.size()];
    };
    switch (kind) {
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return pick(
                {"0", "-1", "2147483647", "-2147483648", "4294967296", "99999", "1e39", "\"NaN\""});
        case Json::value_t::number_float:
            return pick({"0", "-1", "1e-30", "1e-6", "1e39", "-1e39", "3e38", "99999", "\"NaN\""});
        case Json::value_t::boolean:
            return value.get<bool>() ? "false" : "0";
        case Json::value_t::string:
            return pick(
                {"\"\"", "\"NaN\"", "\"" + std::string(300, 'x') + "\"", "\"\\u0001\"", "-1"});
        case Json::value_t::array:
            return "[]";
        default:
            return "null";
    }
}

// The file with the value at `where` replaced by `text`.
std::string Mutant(Json doc, const Json::json_pointer& where, const std::string& text) {
    const std::string marker = "\"@@vaultbreak-mutant@@\"";
    doc[where] = "@@vaultbreak-mutant@@";
    std::string out = doc.dump(1);
    out.replace(out.find(marker), marker.size(), text);
    return out;
}

struct Outcome {
    int status = 0;  // exit status, or 128 + signal
    bool hung = false;
    std::string log;
};

Outcome Run(const std::vector<std::string>& args, const fs::path& log, const fs::path& assets) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("VAULTBREAK_ASSETS=", 0) != 0) env.emplace_back(*e);
    env.push_back("VAULTBREAK_ASSETS=" + assets.string());
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    Outcome outcome;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        outcome.status = 127;
        return outcome;
    }
    posix_spawn_file_actions_destroy(&actions);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(kTimeLimitSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            outcome.hung = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.log = ReadText(log);
    return outcome;
}

// What is wrong with a run, or "" when the game took the file or refused it as it must.
// `file` is the changed file: a line that tells what is wrong with it, once, is its refusal.
std::string Finding(const Outcome& o, const std::string& file) {
    if (o.hung) return "no end within " + std::to_string(kTimeLimitSeconds) + " s";
    for (const char* report :
         {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "Assertion"})
        if (o.log.find(report) != std::string::npos) return std::string("a report: ") + report;
    std::istringstream lines(o.log);
    std::vector<std::string> errors;
    std::string last;
    std::map<std::string, int> told;
    for (std::string line; std::getline(lines, line);) {
        // A scene entered during play that cannot be built is told at each try, and the game
        // stays where it is; another file read during play (a sound when it first plays) that
        // cannot be used is told once by name, and the game goes on without it.
        const bool refused = line.rfind("error: in loading a scene: ", 0) == 0 ||
                             (line.find("/" + file) != std::string::npos && ++told[line] == 1);
        if (line.rfind("error: ", 0) == 0 && !refused) errors.push_back(line);
        if (!line.empty()) last = line;
    }
    if (!errors.empty()) return "an engine error: " + errors.front();
    if (o.status == 0) return "";
    // Refused: the game's own one line, last (warnings may come before it).
    if (o.status == 1) return last.rfind("vaultbreak: ", 0) == 0 ? "" : "exit 1 without its line";
    return "exit status " + std::to_string(o.status);
}

// The scenes the game builds, as they are started: a base with platform overlays by those.
std::vector<std::string> Playable(const fs::path& assets) {
    std::vector<std::string> names;
    const Json list = Json::parse(ReadText(assets / "scenes.json"));
    for (const Json& n : list["scenes"]) {
        const std::string name = n.get<std::string>();
        bool overlays = false;
        for (const char* suffix : {"_PC", "_Mobile"})
            if (fs::exists(assets / "scenes" / (name + suffix + ".json"))) {
                names.push_back(name + suffix);
                overlays = true;
            }
        if (!overlays) names.push_back(name);
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::cerr << "usage: asset_mutator GAME ASSETS WORK ARTIFACTS SECONDS SEED\n";
        return 2;
    }
    const std::string game = argv[1];
    const fs::path source = argv[2], work = argv[3], artifacts = argv[4];
    const int seconds = std::stoi(argv[5]);
    const std::uint64_t seed = std::stoull(argv[6]);
    std::mt19937_64 random(seed);

    const fs::path assets = work / "assets";
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy(source, assets, fs::copy_options::recursive);

    std::vector<fs::path> files;
    std::map<fs::path, std::string> texts;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".json") continue;
        const fs::path relative = fs::relative(entry.path(), assets);
        files.push_back(relative);
        texts[relative] = ReadText(entry.path());
    }
    std::sort(files.begin(), files.end());
    const std::vector<std::string> playable = Playable(assets);

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int runs = 0, refused = 0;
    while (std::chrono::steady_clock::now() < until) {
        const fs::path file = files[random() % files.size()];
        Json doc;
        try {
            doc = Json::parse(texts[file]);
        } catch (const Json::exception&) {
            continue;
        }
        std::vector<Leaf> leaves;
        Leaves(doc, Json::json_pointer(), leaves);
        if (leaves.empty()) continue;
        const Leaf& leaf = leaves[random() % leaves.size()];
        const std::string value = Extreme(doc[leaf.where], leaf.kind, random);
        const std::string text = Mutant(doc, leaf.where, value);

        // A scene file runs itself; any other file a scene that names it, else any scene.
        std::vector<std::string> scenes;
        const std::string stem = file.stem().string();
        for (const std::string& s : playable) {
            const bool itself = file.parent_path() == "scenes" &&
                                (s == stem || s == stem + "_PC" || s == stem + "_Mobile" ||
                                 stem == s.substr(0, s.rfind('_')));
            const bool names =
                file.parent_path() != "scenes" &&
                (texts[fs::path("scenes") / (s + ".json")].find("\"" + stem + "\"") !=
                     std::string::npos ||
                 texts[fs::path("scenes") / (s.substr(0, s.rfind('_')) + ".json")].find(
                     "\"" + stem + "\"") != std::string::npos);
            if (itself || names) scenes.push_back(s);
        }
        if (file.parent_path() == "scenes" && scenes.empty()) scenes.push_back(stem);
        if (scenes.empty()) scenes = playable;
        const std::string scene = scenes[random() % scenes.size()];
        const bool mobile =
            scene.ends_with("_Mobile") || (!scene.ends_with("_PC") && random() % 2 == 0);
        const std::string inputSeed = std::to_string(random() % 100000);

        WriteText(assets / file, text);
        const fs::path saves = work / "saves";
        fs::remove_all(saves);
        const std::vector<std::string> args = {
            game,         "--headless",  "--platform", mobile ? "mobile" : "pc",
            "--scene",    scene,         "--frames",   std::to_string(kFrames),
            "--seed",     inputSeed,     "--monkey",   inputSeed,
            "--save-dir", saves.string()};
        const Outcome outcome = Run(args, work / "run.log", assets);
        ++runs;
        refused += outcome.status == 1 ? 1 : 0;
        const std::string finding = Finding(outcome, file.generic_string());
        if (!finding.empty()) {
            const fs::path kept =
                artifacts / ("asset-" + std::to_string(seed) + "-" + std::to_string(runs));
            fs::create_directories(kept);
            fs::copy(assets, kept / "assets", fs::copy_options::recursive);
            WriteText(kept / "run.log", outcome.log);
            std::ostringstream what;
            what << "finding: " << finding << "\nfile: " << file.string()
                 << "\nvalue: " << leaf.where.to_string() << " = " << value.substr(0, 80)
                 << "\nscene: " << scene << (mobile ? " (mobile)" : " (pc)")
                 << "\nagain: VAULTBREAK_ASSETS=" << (kept / "assets").string();
            for (const std::string& a : args) what << ' ' << a;
            what << '\n';
            WriteText(kept / "what.txt", what.str());
            std::cout << what.str() << "kept in " << kept.string() << "\n";
            return 1;
        }
        WriteText(assets / file, texts[file]);
    }
    std::cout << "asset_mutator " << seed << ": " << runs << " runs, " << refused
              << " refused with one line, " << runs - refused << " played, no finding\n";
    return 0;
}
