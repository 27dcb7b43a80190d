#include "practice_db/pc1_cipher.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>


namespace emc::db {

namespace {

// The state of one EncipherText or DecipherText call. The registers are
// 16-bit as in the reference; every product is taken modulo 2^16, which is
// what the 16-bit machine the cipher was designed for did.
class Pc1Stream {
 public:
  explicit Pc1Stream(std::string_view key) {
    for (std::size_t n = 0; n < key.size(); ++n) key_[n] = static_cast<std::uint8_t>(key[n]);
  }

  // The key-stream byte for the next plain byte: the key schedule runs once
  // per byte and its 16-bit result folds to one byte.
  std::uint8_t NextMask() {
    std::uint16_t inter = 0;
    for (int n = 0; n < 8; ++n) {
      auto pair = static_cast<std::uint16_t>(key_[2 * n] << 8 | key_[2 * n + 1]);
      // Chained with the previous word as Mix left it, not as it was built.
      word_[n] = n == 0 ? pair : static_cast<std::uint16_t>(word_[n - 1] ^ pair);
      inter ^= Mix(n);
    }
    return static_cast<std::uint8_t>((inter >> 8) ^ (inter & 0xFF));
  }

  // Feeds the plain byte back into the key, which makes the stream depend on
  // everything enciphered before.
  void AbsorbPlain(std::uint8_t plain) {
    for (auto& k : key_) k ^= plain;
  }

 private:
  static std::uint16_t Mul(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::uint16_t>(a * b);
  }

  // One round of the reference's register dance on word n, kept as the
  // reference writes it so that a reader can compare the two line by line.
  std::uint16_t Mix(int n) {
    constexpr std::uint16_t kBx = 0x4E35;
    std::uint16_t dx = static_cast<std::uint16_t>(x1a2_ + n);
    std::uint16_t ax = word_[n];
    std::uint16_t cx = 0x015A;
    std::swap(ax, si_);
    std::swap(ax, dx);
    if (ax != 0) ax = Mul(ax, kBx);
    std::swap(ax, cx);
    if (ax != 0) {
      ax = Mul(ax, si_);
      cx = static_cast<std::uint16_t>(ax + cx);
    }
    std::swap(ax, si_);
    ax = Mul(ax, kBx);
    dx = static_cast<std::uint16_t>(cx + dx);
    ax = static_cast<std::uint16_t>(ax + 1);
    x1a2_ = dx;
    word_[n] = ax;
    return static_cast<std::uint16_t>(ax ^ dx);
  }

  std::array<std::uint8_t, kMaxCipherKeyLength> key_{};  // zero-filled
  std::array<std::uint16_t, 8> word_{};
  std::uint16_t si_ = 0;
  std::uint16_t x1a2_ = 0;
};

// The common check of both directions: nothing to compute.
bool Trivial(std::string_view text, std::string_view key) { return text.empty() || key.empty(); }

}  // namespace

std::optional<std::string> EncipherText(std::string_view text, std::string_view key) {
  if (key.size() > kMaxCipherKeyLength) return std::nullopt;
  std::string out;
  if (Trivial(text, key)) return out;
  Pc1Stream stream(key);
  out.reserve(text.size() * 2);
  for (char ch : text) {
    auto plain = static_cast<std::uint8_t>(ch);
    std::uint8_t mask = stream.NextMask();
    stream.AbsorbPlain(plain);
    auto cipher = static_cast<std::uint8_t>(plain ^ mask);
    out += static_cast<char>('a' + (cipher >> 4));
    out += static_cast<char>('a' + (cipher & 0x0F));
  }
  return out;
}

std::optional<std::string> DecipherText(std::string_view text, std::string_view key) {
  if (key.size() > kMaxCipherKeyLength) return std::nullopt;
  std::string out;
  if (Trivial(text, key)) return out;
  Pc1Stream stream(key);
  out.reserve(text.size() / 2);
  for (std::size_t n = 0; n + 1 < text.size(); n += 2) {
    // Letters outside a..p cannot come from EncipherText; they fold into a
    // byte as the stored format's 8-bit arithmetic always did.
    auto cipher = static_cast<std::uint8_t>(16 * (text[n] - 'a') + (text[n + 1] - 'a'));
    std::uint8_t plain = cipher ^ stream.NextMask();
    stream.AbsorbPlain(plain);
    out += static_cast<char>(plain);
  }
  return out;
}

}  // namespace emc::db
