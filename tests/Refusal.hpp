#pragma once
// Bad input must be refused with a message that says why. ExpectRefused runs
// `act`, which must throw an E, checks that the message mentions each of
// `parts`, and gives the message back for any further look:
//
//   ExpectRefused<AssetError>([&] { Timeline::Parse(bad, "t", "t.json"); },
//                             {"t.json", "track 0"}, bad.dump());
//
// When `act` throws nothing, the test fails naming `input` as accepted and the
// message is empty; an exception of another type goes on to the test.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vb::test {

template <class E, class F>
std::string ExpectRefused(F&& act, const std::vector<std::string>& parts = {},
                          std::string_view input = "the input") {
    try {
        std::forward<F>(act)();
    } catch (const E& e) {
        const std::string message = e.what();
        for (const std::string& part : parts)
            EXPECT_NE(message.find(part), std::string::npos)
                << input << ": \"" << message << "\" does not mention " << part;
        return message;
    }
    ADD_FAILURE() << input << " was accepted";
    return {};
}

}  // namespace vb::test
