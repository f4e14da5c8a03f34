#pragma once

#include <array>
#include <cstdint>

namespace engine {

/// A small seedable pseudo-random generator (PCG-XSH-RR, 64-bit state, 32-bit output). The
/// same seed gives the same sequence on every machine; the whole state fits in 16 bytes.
class Pcg32 {
 public:
  /// Serialised state: 8 bytes of state then 8 bytes of stream increment, little-endian.
  using State = std::array<std::uint8_t, 16>;

  Pcg32() : Pcg32(0) {}
  explicit Pcg32(std::uint64_t seed, std::uint64_t stream = 0x5851f42d4c957f2dULL) {
    Seed(seed, stream);
  }

  void Seed(std::uint64_t seed, std::uint64_t stream = 0x5851f42d4c957f2dULL) {
    state_ = 0;
    inc_ = (stream << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
  }

  /// Uniform over all 32-bit values.
  std::uint32_t NextU32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  /// Uniform in [0, bound) for bound > 0, without modulo bias.
  std::uint32_t NextBelow(std::uint32_t bound) {
    if (bound == 0) return 0;
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
      const std::uint32_t r = NextU32();
      if (r >= threshold) return r % bound;
    }
  }

  /// Uniform non-negative int in [0, 2^31 - 1): 2^31 - 1 itself is never returned.
  std::int32_t Next() { return static_cast<std::int32_t>(NextBelow(0x7fffffffu)); }

  /// Uniform int with a <= result < b; `a` when b <= a.
  std::int32_t Next(std::int32_t a, std::int32_t b) {
    if (b <= a) return a;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(a) + NextBelow(span));
  }

  /// Uniform double in [0, 1), 53 random bits.
  double NextDouble() {
    const std::uint64_t hi = NextU32();
    const std::uint64_t lo = NextU32();
    const std::uint64_t bits = ((hi << 32u) | lo) >> 11u;
    return static_cast<double>(bits) * (1.0 / 9007199254740992.0);
  }

  /// Uniform float in the closed range [0, 1].
  float NextUnitClosed() {
    return static_cast<float>(static_cast<double>(NextU32()) / 4294967295.0);
  }

  State SaveState() const {
    State bytes{};
    for (int i = 0; i < 8; ++i) {
      bytes[i] = static_cast<std::uint8_t>(state_ >> (8 * i));
      bytes[8 + i] = static_cast<std::uint8_t>(inc_ >> (8 * i));
    }
    return bytes;
  }

  static Pcg32 FromState(const State& bytes) {
    Pcg32 g;
    g.state_ = 0;
    g.inc_ = 0;
    for (int i = 0; i < 8; ++i) {
      g.state_ |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
      g.inc_ |= static_cast<std::uint64_t>(bytes[8 + i]) << (8 * i);
    }
    g.inc_ |= 1u;  // the increment is always odd
    return g;
  }

  bool operator==(const Pcg32&) const = default;

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 1;
};

}  // namespace engine
