// A persisted key composed of text and number pieces, built in a buffer on the stack: the usual
// short keys ("Beginner_12_status") cost no allocation and no library call, which matters when a
// screen reads thousands of them at once.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Assets::Scripts::Singleton {

class StoreKey {
public:
  // The pieces joined with nothing between them; numbers in decimal without leading zeros.
  template <class... Pieces>
  explicit StoreKey(const Pieces&... pieces) {
    (append(pieces), ...);
  }
  StoreKey(const StoreKey&) = delete;
  StoreKey& operator=(const StoreKey&) = delete;

  std::string_view view() const { return spilled_ ? std::string_view(long_) : std::string_view(short_, size_); }
  std::size_t size() const { return spilled_ ? long_.size() : size_; }
  // Keeps the first `stem` bytes (at most size()) and joins `pieces` after them: the keys of a run
  // of puzzles share their stem, which is then copied once for the run.
  template <class... Pieces>
  void replaceTail(std::size_t stem, const Pieces&... pieces) {
    if (spilled_)
      long_.resize(stem);
    else
      size_ = stem;
    (append(pieces), ...);
  }
  operator std::string_view() const { return view(); }

private:
  static constexpr std::size_t kShort = 64;

  // Copies n <= 16 bytes with at most two overlapping fixed-size moves each way: no loop, no call.
  static void copySmall(char* out, const char* in, std::size_t n) {
    if (n >= 8) {
      std::uint64_t head, tail;
      std::memcpy(&head, in, 8);
      std::memcpy(&tail, in + n - 8, 8);
      std::memcpy(out, &head, 8);
      std::memcpy(out + n - 8, &tail, 8);
    } else if (n >= 4) {
      std::uint32_t head, tail;
      std::memcpy(&head, in, 4);
      std::memcpy(&tail, in + n - 4, 4);
      std::memcpy(out, &head, 4);
      std::memcpy(out + n - 4, &tail, 4);
    } else if (n > 0) {
      out[0] = in[0];
      out[n / 2] = in[n / 2];
      out[n - 1] = in[n - 1];
    }
  }

  void append(std::string_view text) {
    if (spilled_ || size_ + text.size() > kShort) {
      if (!spilled_) long_.assign(short_, size_), spilled_ = true;
      long_ += text;
      return;
    }
    if (text.size() <= 16)
      copySmall(short_ + size_, text.data(), text.size());
    else
      std::memcpy(short_ + size_, text.data(), text.size());
    size_ += text.size();
  }
  void append(const char* text) { append(std::string_view(text)); }
  void append(const std::string& text) { append(std::string_view(text)); }
  void append(std::int32_t number) {
    // Puzzle numbers (1 to 900) take the short way: digit pairs from a table.
    static constexpr char kPairs[] =
        "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
        "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
    if (number >= 0 && number < 1000 && !spilled_ && size_ + 3 <= kShort) {
      char* out = short_ + size_;
      if (number < 10) {
        out[0] = static_cast<char>('0' + number);
        size_ += 1;
      } else if (number < 100) {
        std::memcpy(out, kPairs + 2 * number, 2);
        size_ += 2;
      } else {
        out[0] = static_cast<char>('0' + number / 100);
        std::memcpy(out + 1, kPairs + 2 * (number % 100), 2);
        size_ += 3;
      }
      return;
    }
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }

  char short_[kShort];
  std::size_t size_ = 0;
  bool spilled_ = false;
  std::string long_;
};

}  // namespace Assets::Scripts::Singleton
