#include "comm/received_name_guard.h"

#include <cstdint>
#include <utility>

namespace emc::comm {

namespace {

constexpr std::size_t kLongestHeader = 16 * 1024;  // beyond this it is no header

// --- Kermit ----------------------------------------------------------------
//
// A packet: MARK (SOH), LEN, SEQ, TYPE, DATA, CHECK. LEN counts the
// characters after it; a LEN of 0 marks a long packet, whose SEQ and TYPE
// are followed by LENX1, LENX2 (the length of DATA and CHECK) and HCHECK.
// Numbers travel as printable characters (tochar: n + 32). The CHECK is of
// type 1 (one character), 2 (two) or 3 (a CRC in three), as the two sides
// agreed; it covers LEN to the end of DATA. Control characters inside DATA
// are sent as the sender's control prefix ("#") and the character + 64, so
// a SOH never occurs inside a packet.

constexpr char kSoh = '\x01';
constexpr char kFileHeader = 'F';
constexpr char kSendInit = 'S';

char ToChar(unsigned value) { return static_cast<char>(value + 32); }
unsigned UnChar(char c) { return static_cast<unsigned char>(c) - 32u; }

std::string KermitCheck(int type, std::string_view covered) {
  unsigned sum = 0;
  if (type != 3) {
    for (char c : covered) sum += static_cast<unsigned char>(c);
  }
  switch (type) {
    case 1: return std::string(1, ToChar((sum + ((sum & 0xC0) >> 6)) & 0x3F));
    case 2: return {ToChar((sum >> 6) & 0x3F), ToChar(sum & 0x3F)};
    default: {
      unsigned crc = 0;
      for (char ch : covered) {
        const unsigned c = static_cast<unsigned char>(ch);
        unsigned q = (crc ^ c) & 0x0F;
        crc = (crc >> 4) ^ (q * 010201);
        q = (crc ^ (c >> 4)) & 0x0F;
        crc = (crc >> 4) ^ (q * 010201);
      }
      return {ToChar((crc >> 12) & 0x0F), ToChar((crc >> 6) & 0x3F), ToChar(crc & 0x3F)};
    }
  }
}

class KermitNameGuard : public ReceivedNameGuard {
 public:
  void Feed(std::string_view in, std::string& out) override {
    for (char c : in) {
      if (c == kSoh) {
        // A packet cut short by the next one is noise; the receiver would
        // drop it too. A file header is never let through unread.
        if (!packet_.empty() && !IsFileHeader()) out += packet_;
        packet_.assign(1, kSoh);
        continue;
      }
      if (packet_.empty()) {
        out += c;
        continue;
      }
      packet_ += c;
      const std::size_t length = PacketLength();
      if (length == kUnknown) continue;
      if (length == kNoPacket || packet_.size() > kLongestHeader) {
        if (!IsFileHeader()) out += packet_;
        packet_.clear();
      } else if (packet_.size() == length) {
        Complete(out);
        packet_.clear();
      }
    }
  }

  std::string TakeHeld() override { return std::exchange(packet_, {}); }

 private:
  static constexpr std::size_t kUnknown = 0;
  static constexpr std::size_t kNoPacket = static_cast<std::size_t>(-1);

  bool IsFileHeader() const { return packet_.size() > 3 && packet_[3] == kFileHeader; }

  // The whole packet's length with its MARK, once the packet tells it.
  std::size_t PacketLength() const {
    if (packet_.size() < 2) return kUnknown;
    const unsigned len = UnChar(packet_[1]);
    if (len >= 3 && len <= 94) return 2 + len;
    if (len != 0) return kNoPacket;
    if (packet_.size() < 6) return kUnknown;
    return 7 + UnChar(packet_[4]) * 95 + UnChar(packet_[5]);
  }

  void Complete(std::string& out) {
    const bool long_packet = UnChar(packet_[1]) == 0;
    const std::size_t data_start = long_packet ? 7 : 4;
    const char type = packet_[3];
    if (type == kSendInit) {
      // The sender's control prefix is the sixth field of its S packet (the
      // S packet's check is always of type 1).
      if (packet_.size() > data_start + 5 + 1) control_prefix_ = packet_[data_start + 5];
      out += packet_;
      return;
    }
    if (type != kFileHeader) {
      out += packet_;
      return;
    }
    for (int check_type : {3, 2, 1}) {
      const std::size_t check_length = static_cast<std::size_t>(check_type);
      if (packet_.size() < data_start + check_length) continue;
      const std::size_t check_at = packet_.size() - check_length;
      if (KermitCheck(check_type, std::string_view(packet_).substr(1, check_at - 1)) !=
          packet_.substr(check_at)) {
        continue;
      }
      const std::string chosen =
          ChosenFor(DecodedName(std::string_view(packet_).substr(data_start, check_at - data_start)));
      std::string rewritten;
      rewritten += ToChar(static_cast<unsigned>(2 + chosen.size() + check_length));
      rewritten += packet_[2];
      rewritten += kFileHeader;
      rewritten += chosen;
      out += kSoh;
      out += rewritten;
      out += KermitCheck(check_type, rewritten);
      return;
    }
    // No check fits: a damaged header, dropped; the sender sends it again.
  }

  // The name as the sender meant it: "#" + a character + 64 is a control
  // character, the prefix doubled is the prefix itself.
  std::string DecodedName(std::string_view data) const {
    std::string name;
    for (std::size_t i = 0; i < data.size(); ++i) {
      if (data[i] == control_prefix_ && i + 1 < data.size()) {
        const char next = data[++i];
        const unsigned low = static_cast<unsigned char>(next) & 0x7F;
        name += (low >= 0x3F && low <= 0x5F) ? static_cast<char>(next ^ 0x40) : next;
      } else {
        name += data[i];
      }
    }
    return name;
  }

  std::string packet_;
  char control_prefix_ = '#';
};

// --- Zmodem ----------------------------------------------------------------
//
// A header is ZPAD [ZPAD] ZDLE and its format: "B" hex digits (type, four
// flag bytes, CRC-16) ending in CR LF, or "A" / "C" binary bytes (type, four
// flags, CRC-16 or CRC-32), escaped. ZFILE, ZDATA, ZSINIT and ZCOMMAND
// headers are followed by data subpackets: escaped bytes ended by ZDLE and a
// frame end, then the CRC (of the header's width) over the bytes and the
// frame end. A ZFILE's subpacket is the name, a NUL, then the file's length,
// date and mode. Escaping is ZDLE and the byte XOR 64; "l" and "m" stand
// for 0x7f and 0xff.

constexpr char kPad = '*';
constexpr char kZdle = '\x18';
constexpr char kBin16 = 'A';
constexpr char kHex = 'B';
constexpr char kBin32 = 'C';
constexpr int kZsinit = 2;
constexpr int kZfile = 4;
constexpr int kZdata = 10;
constexpr int kZcommand = 18;
constexpr char kCrcEnd = 'h';   // ZCRCE: end of frame, a header follows
constexpr char kCrcGo = 'i';    // ZCRCG: more data follows
constexpr char kCrcQuery = 'j'; // ZCRCQ: more data follows
constexpr char kCrcWait = 'k';  // ZCRCW: end of frame, wait for an answer

std::uint32_t Crc16(std::string_view bytes) {
  std::uint32_t crc = 0;
  for (char c : bytes) {
    crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) : (crc << 1);
    crc &= 0xFFFF;
  }
  return crc;
}

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? ((crc >> 1) ^ 0xEDB88320u) : (crc >> 1);
  }
  return ~crc;
}

// The CRC bytes as they travel: CRC-16 high byte first, CRC-32 low first.
std::string CrcBytes(std::string_view covered, bool wide) {
  std::string bytes;
  if (wide) {
    const std::uint32_t crc = Crc32(covered);
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((crc >> shift) & 0xFF);
  } else {
    const std::uint32_t crc = Crc16(covered);
    bytes += static_cast<char>(crc >> 8);
    bytes += static_cast<char>(crc & 0xFF);
  }
  return bytes;
}

std::string Escaped(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    switch (static_cast<unsigned char>(c)) {
      case 0x0D: case 0x8D: case 0x10: case 0x11: case 0x13: case 0x18: case 0x90: case 0x91:
      case 0x93:
        out += kZdle;
        out += static_cast<char>(c ^ 0x40);
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool IsFrameEnd(char c) {
  return c == kCrcEnd || c == kCrcGo || c == kCrcQuery || c == kCrcWait;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class ZmodemNameGuard : public ReceivedNameGuard {
 public:
  void Feed(std::string_view in, std::string& out) override {
    for (char c : in) Take(c, out);
  }

  std::string TakeHeld() override {
    std::string held = std::exchange(held_, {});
    state_ = State::kScan;
    return held;
  }

 private:
  enum class State { kScan, kHeader, kFileName, kData };

  void Take(char c, std::string& out) {
    // A header start ends whatever was under way: a sender that starts
    // again after an error sends a new header.
    if (state_ == State::kScan || state_ == State::kData) {
      if (LooksForHeader(c, out)) return;
    }
    switch (state_) {
      case State::kScan:
        out += c;
        return;
      case State::kData:
        out += c;
        PassData(c);
        return;
      case State::kHeader:
        held_ += c;
        ReadHeader(c, out);
        return;
      case State::kFileName:
        held_ += c;
        ReadFileName(c, out);
        return;
    }
  }

  // Holds ZPAD ZPAD ZDLE while a header may be starting; true when `c` was
  // taken so.
  bool LooksForHeader(char c, std::string& out) {
    if (!prefix_.empty() || c == kPad) {
      const bool pads_only = prefix_.find_first_not_of(kPad) == std::string::npos;
      if (c == kPad && pads_only && prefix_.size() < 2) {
        prefix_ += c;
        return true;
      }
      if (c == kZdle && !prefix_.empty() && pads_only) {
        prefix_ += c;
        return true;
      }
      if (!prefix_.empty() && prefix_.back() == kZdle &&
          (c == kBin16 || c == kHex || c == kBin32)) {
        held_ = std::exchange(prefix_, {});
        held_ += c;
        format_ = c;
        header_.clear();
        digits_.clear();
        escaped_ = false;
        state_ = State::kHeader;
        return true;
      }
      // Not a header after all: what was held is ordinary bytes.
      const std::string held = std::exchange(prefix_, {});
      for (char h : held) {
        out += h;
        if (state_ == State::kData) PassData(h);
      }
      if (c == kPad) {
        prefix_ += c;
        return true;
      }
    }
    return false;
  }

  // An escaped byte of a binary header or a subpacket: the byte, or -1 while
  // a ZDLE waits for its partner; a frame end comes back as 0x100 + end.
  int Unescape(char c) {
    if (!escaped_) {
      if (c == kZdle) {
        escaped_ = true;
        return -1;
      }
      return static_cast<unsigned char>(c);
    }
    escaped_ = false;
    if (IsFrameEnd(c)) return 0x100 + c;
    if (c == 'l') return 0x7F;
    if (c == 'm') return 0xFF;
    return static_cast<unsigned char>(c ^ 0x40);
  }

  void ReadHeader(char c, std::string& out) {
    if (format_ == kHex) {
      if (HexValue(c) < 0) return Abandon(out);
      digits_ += c;
      if (digits_.size() < 14) return;
      EndHeader(HexValue(digits_[0]) * 16 + HexValue(digits_[1]), out);
      return;
    }
    const int byte = Unescape(c);
    if (byte < 0) return;
    if (byte > 0xFF) return Abandon(out);
    header_ += static_cast<char>(byte);
    if (header_.size() < (format_ == kBin32 ? 9u : 7u)) return;
    EndHeader(static_cast<unsigned char>(header_[0]), out);
  }

  void EndHeader(int type, std::string& out) {
    wide_ = format_ == kBin32;
    if (type == kZfile) {
      header_length_held_ = held_.size();
      name_.clear();
      crc_.clear();
      frame_end_ = 0;
      state_ = State::kFileName;
      return;
    }
    out += std::exchange(held_, {});
    state_ = (type == kZdata || type == kZsinit || type == kZcommand) ? State::kData
                                                                          : State::kScan;
    data_crc_left_ = 0;
  }

  void ReadFileName(char c, std::string& out) {
    if (held_.size() > kLongestHeader) return Abandon(out);
    const int byte = Unescape(c);
    if (byte < 0) return;
    if (frame_end_ == 0) {
      if (byte > 0xFF) {
        frame_end_ = static_cast<char>(byte - 0x100);
      } else {
        name_ += static_cast<char>(byte);
      }
      return;
    }
    if (byte > 0xFF) return Abandon(out);
    crc_ += static_cast<char>(byte);
    if (crc_.size() < (wide_ ? 4u : 2u)) return;
    RewriteFileName(out);
  }

  // The header as it came, then the subpacket with the chosen name.
  void RewriteFileName(std::string& out) {
    const std::string covered_in = name_ + frame_end_;
    const bool intact = CrcBytes(covered_in, wide_) == crc_;
    const std::size_t end_of_name = name_.find('\0');
    const std::string sender = name_.substr(0, end_of_name);
    const std::string rest = end_of_name == std::string::npos ? "" : name_.substr(end_of_name);
    const std::string payload = ChosenFor(sender) + (rest.empty() ? std::string(1, '\0') : rest);
    std::string crc = CrcBytes(payload + frame_end_, wide_);
    if (!intact) crc[0] = static_cast<char>(crc[0] ^ 1);  // still fails, as it came
    out += held_.substr(0, header_length_held_);
    out += Escaped(payload);
    out += kZdle;
    out += frame_end_;
    out += Escaped(crc);
    held_.clear();
    state_ = (frame_end_ == kCrcGo || frame_end_ == kCrcQuery) ? State::kData : State::kScan;
    data_crc_left_ = 0;
  }

  void PassData(char c) {
    const int byte = Unescape(c);
    if (byte < 0) return;
    if (data_crc_left_ > 0) {
      if (--data_crc_left_ == 0 && (data_end_ == kCrcEnd || data_end_ == kCrcWait)) {
        state_ = State::kScan;
      }
      return;
    }
    if (byte > 0xFF) {
      data_end_ = static_cast<char>(byte - 0x100);
      data_crc_left_ = wide_ ? 4 : 2;
    }
  }

  // Not a header we can read: let the held bytes through as they came.
  void Abandon(std::string& out) {
    out += std::exchange(held_, {});
    escaped_ = false;
    state_ = State::kScan;
  }

  State state_ = State::kScan;
  std::string prefix_;  // ZPAD ZPAD ZDLE seen so far
  std::string held_;    // a header (and a ZFILE's subpacket) not yet let through
  std::size_t header_length_held_ = 0;  // of held_, the ZFILE header itself
  char format_ = 0;
  std::string digits_;
  std::string header_;
  bool escaped_ = false;
  bool wide_ = false;
  std::string name_;
  std::string crc_;
  char frame_end_ = 0;
  char data_end_ = 0;
  int data_crc_left_ = 0;
};

}  // namespace

std::unique_ptr<ReceivedNameGuard> ReceivedNameGuard::For(Protocol protocol) {
  if (protocol == Protocol::kKermit) return std::make_unique<KermitNameGuard>();
  return std::make_unique<ZmodemNameGuard>();
}

std::optional<std::string> ReceivedNameGuard::SenderNameOf(const std::string& chosen) const {
  const std::lock_guard<std::mutex> lock(names_mutex_);
  for (const auto& [ours, theirs] : names_) {
    if (ours == chosen) return theirs;
  }
  return std::nullopt;
}

std::string ReceivedNameGuard::ChosenFor(const std::string& sender_name) {
  const std::lock_guard<std::mutex> lock(names_mutex_);
  for (const auto& [ours, theirs] : names_) {
    if (theirs == sender_name) return ours;
  }
  names_.emplace_back("received" + std::to_string(names_.size() + 1), sender_name);
  return names_.back().first;
}

}  // namespace emc::comm
