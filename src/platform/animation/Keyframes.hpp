#pragma once
// Values over time, as timelines and animator states move things: a list of
// keys, each a time, a value and the easing of the way to the next key.
//
//   "position": [{"at": 0, "value": [0, 0], "ease": "EaseInOut"},
//                {"at": 2, "value": [3, 0]}]
//
// Sampling depends only on the time asked for, never on how it was reached,
// so a scene looks the same at a given moment whatever the frame rate.
// Before the first key the value is the first key's, after the last the
// last key's. Numbers and vectors move between keys ("Linear", "EaseIn",
// "EaseOut", "EaseInOut", or "Constant" to hold until the next key);
// true/false switches at each key. Rotations are plain degrees, so a key
// from 0 to 720 turns twice.
#include <string>
#include <vector>

#include "platform/Fields.hpp"
#include "platform/Math.hpp"
#include "platform/NamedEnum.hpp"

namespace vb {

enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, Constant };

template <>
struct EnumNames<Ease> {
    static constexpr std::pair<Ease, const char*> names[] = {{Ease::Linear, "Linear"},
                                                             {Ease::EaseIn, "EaseIn"},
                                                             {Ease::EaseOut, "EaseOut"},
                                                             {Ease::EaseInOut, "EaseInOut"},
                                                             {Ease::Constant, "Constant"}};
};
template <>
struct FieldTraits<Ease> : NamedEnumTraits<Ease> {};

// The eased fraction of the way, for a fraction u of the time (0 to 1).
inline float Eased(Ease ease, float u) {
    u = Mathf::Clamp01(u);
    switch (ease) {
        case Ease::Linear:
            return u;
        case Ease::EaseIn:
            return u * u;
        case Ease::EaseOut:
            return u * (2.0f - u);
        case Ease::EaseInOut:
            return u * u * (3.0f - 2.0f * u);
        case Ease::Constant:
            return 0.0f;
    }
    return u;
}

template <class V>
struct Keyframe {
    float at = 0;
    V value{};
    Ease ease = Ease::Linear;

    void Describe(Fields& f) { f("at", at)("value", value)("ease", ease); }
};

namespace detail {
inline float Between(float a, float b, float w) {
    return a + (b - a) * w;
}
inline Vec2 Between(Vec2 a, Vec2 b, float w) {
    return a + (b - a) * w;
}
inline bool Between(bool a, bool, float) {
    return a;
}
}  // namespace detail

// The value at time t; `fallback` when there are no keys.
template <class V>
V Sample(const std::vector<Keyframe<V>>& keys, float t, V fallback = V{}) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().at) return keys.front().value;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const Keyframe<V>& a = keys[i];
        const Keyframe<V>& b = keys[i + 1];
        if (t >= b.at) continue;
        const float span = b.at - a.at;
        const float u = span > 0 ? (t - a.at) / span : 1.0f;
        return detail::Between(a.value, b.value, Eased(a.ease, u));
    }
    return keys.back().value;
}

// A problem when the keys are not in time order from 0, else "".
template <class V>
std::string KeysInOrder(const std::vector<Keyframe<V>>& keys, const std::string& what) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].at < 0) return what + ": key " + std::to_string(i) + " is before 0";
        if (i > 0 && keys[i].at < keys[i - 1].at)
            return what + ": key " + std::to_string(i) + " is earlier than key " +
                   std::to_string(i - 1) + " (keys go in time order)";
    }
    return {};
}

}  // namespace vb
