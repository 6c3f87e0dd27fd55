/*
 * Turns an extended dialog template (DLGTEMPLATEEX) into a structure that can be examined without
 * creating a window. LoadDialogTemplate finds the bytes in a module, and ParseDialogTemplate walks
 * through them once with a TemplateReader: header, optional font, then the items. The format has
 * no offsets to jump by, so each field must be read in order and at its exact width, even when its
 * value is dropped. A truncated template or one of another format gives nullopt, not a partial
 * result.
 */
#include "win32ui/DialogTemplate.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace dezor::win32ui {

namespace {

constexpr std::uint16_t kExtendedSignature = 0xFFFF;
// Same value as the signature but another role: it opens a name field that holds a number in place
// of a string.
constexpr std::uint16_t kOrdinalMarker = 0xFFFF;

// A bounds-checked little-endian reader; any read past the end sets `failed`
// and yields zero, so the parser checks once at the end of each part.
class TemplateReader {
 public:
  // The reader only views the bytes, so they must outlive it.
  explicit TemplateReader(std::span<const std::byte> data) : data_(data) {}

  bool Failed() const { return failed_; }

  template <typename Integer>
  Integer Read() {
    Integer value{};
    // offset_ never passes the size, so the subtraction cannot wrap. With 10 bytes and offset 8, a
    // 4-byte read finds 2 left, fails and leaves the offset alone.
    if (failed_ || data_.size() - offset_ < sizeof(Integer)) {
      failed_ = true;
      return value;
    }
    // Copied bytewise because a field need not be aligned for its type in memory.
    std::memcpy(&value, data_.data() + offset_, sizeof(Integer));
    offset_ += sizeof(Integer);
    return value;
  }

  void Skip(size_t count) {
    if (failed_ || data_.size() - offset_ < count) {
      failed_ = true;
      return;
    }
    offset_ += count;
  }

  // Items start on DWORD boundaries of the template.
  void AlignToDword() { Skip((4 - offset_ % 4) % 4); }

  // A zero-terminated UTF-16 string.
  Text ReadString() {
    Text text;
    for (;;) {
      const auto unit = Read<std::uint16_t>();
      // A string without a terminator ends here as well, since the read past the end sets the
      // flag; the caller learns of it through Failed().
      if (failed_ || unit == 0) return text;
      text.push_back(static_cast<char16_t>(unit));
    }
  }

  // "sz_Or_Ord": empty (a single zero), an ordinal (0xFFFF then a number) or a
  // string. Returns the string, or the ordinal in `ordinal`.
  Text ReadStringOrOrdinal(std::optional<std::uint16_t>& ordinal) {
    // Callers reuse one variable for several fields, so a number left from an earlier field must
    // not be taken for this one's.
    ordinal.reset();
    const auto first = Read<std::uint16_t>();
    if (failed_ || first == 0) return {};
    if (first == kOrdinalMarker) {
      ordinal = Read<std::uint16_t>();
      return {};
    }
    // The first unit has already been consumed by the test above, so it is put back in front of
    // the rest.
    Text text(1, static_cast<char16_t>(first));
    text += ReadString();
    return text;
  }

 private:
  std::span<const std::byte> data_;
  size_t offset_ = 0;
  bool failed_ = false;
};

// Maps the numbers the template format reserves for the system's control classes; any other number
// gives an empty name.
Text PredefinedClassName(std::uint16_t ordinal) {
  switch (ordinal) {
    case 0x0080: return u"Button";
    case 0x0081: return u"Edit";
    case 0x0082: return u"Static";
    case 0x0083: return u"ListBox";
    case 0x0084: return u"ScrollBar";
    case 0x0085: return u"ComboBox";
    default: return {};
  }
}

// Window class names compare without regard to case, and resource compilers
// may store them in capitals: the classes the client uses are given in their
// usual spelling.
Text CanonicalClassName(const Text& name) {
  static constexpr const char16_t* kKnown[] = {u"Button",    u"Edit",          u"Static",
                                               u"ListBox",   u"ScrollBar",     u"ComboBox",
                                               u"SysListView32", u"SysTabControl32", u"msctls_statusbar32"};
  // Folds only A to Z, for example 'B' (66) to 'b' (98), which is enough for the names in the
  // table.
  const auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; };
  for (const char16_t* known : kKnown) {
    const Text candidate(known);
    if (candidate.size() == name.size() &&
        std::equal(name.begin(), name.end(), candidate.begin(),
                   [&](char16_t a, char16_t b) { return lower(a) == lower(b); })) {
      return candidate;
    }
  }
  // A class outside the table keeps the spelling of the template.
  return name;
}

// The template stores a size while RECT stores edges: position 10, 20 with size 50, 14 becomes 10,
// 20, 60, 34.
RECT RectFrom(short x, short y, short cx, short cy) { return RECT{x, y, x + cx, y + cy}; }

}  // namespace

const DialogItemTemplate* DialogTemplate::Find(int id) const {
  for (const auto& item : items) {
    // When several items share an id, the first one wins. The pointer refers into `items` and
    // lasts only until that vector changes or goes away.
    if (item.id == id) return &item;
  }
  return nullptr;
}

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::byte> data) {
  TemplateReader reader(data);
  const auto version = reader.Read<std::uint16_t>();
  const auto signature = reader.Read<std::uint16_t>();
  // The older DLGTEMPLATE layout begins with its style instead of these two words and is refused
  // here.
  if (reader.Failed() || version != 1 || signature != kExtendedSignature) return std::nullopt;

  DialogTemplate result;
  reader.Read<std::uint32_t>();  // help id
  result.exStyle = reader.Read<std::uint32_t>();
  result.style = reader.Read<std::uint32_t>();
  const auto itemCount = reader.Read<std::uint16_t>();
  reader.Read<std::int16_t>();  // x
  reader.Read<std::int16_t>();  // y
  result.size.cx = reader.Read<std::int16_t>();
  result.size.cy = reader.Read<std::int16_t>();

  std::optional<std::uint16_t> ordinal;
  const Text menuName = reader.ReadStringOrOrdinal(ordinal);
  result.hasMenu = !menuName.empty() || ordinal.has_value();
  result.windowClass = reader.ReadStringOrOrdinal(ordinal);
  result.title = reader.ReadString();
  // The font fields are present only with this style; reading them without it would swallow the
  // start of the first item.
  if (result.style & DS_SETFONT) {
    reader.Read<std::uint16_t>();  // point size
    reader.Read<std::uint16_t>();  // weight
    reader.Read<std::uint8_t>();   // italic
    reader.Read<std::uint8_t>();   // character set
    reader.ReadString();           // typeface
  }
  // One check covers the whole header, because a failure sticks and later reads yield zero.
  if (reader.Failed()) return std::nullopt;

  result.items.reserve(itemCount);
  for (std::uint16_t index = 0; index < itemCount; ++index) {
    // Padding counts from the start of the template: offset 30 skips 2 bytes to reach 32, and
    // offset 32 skips none.
    reader.AlignToDword();
    DialogItemTemplate item;
    reader.Read<std::uint32_t>();  // help id
    item.exStyle = reader.Read<std::uint32_t>();
    item.style = reader.Read<std::uint32_t>();
    const auto x = reader.Read<std::int16_t>();
    const auto y = reader.Read<std::int16_t>();
    const auto cx = reader.Read<std::int16_t>();
    const auto cy = reader.Read<std::int16_t>();
    item.rect = RectFrom(x, y, cx, cy);
    item.id = static_cast<int>(reader.Read<std::int32_t>());
    item.windowClass = reader.ReadStringOrOrdinal(ordinal);
    // Must come before the title is read, which overwrites `ordinal`.
    item.windowClass = ordinal ? PredefinedClassName(*ordinal) : CanonicalClassName(item.windowClass);
    // A title given as a number, such as the icon of a static control, leaves the text empty.
    item.title = reader.ReadStringOrOrdinal(ordinal);
    // The length word is there even when no data follows, and it does not count itself.
    reader.Skip(reader.Read<std::uint16_t>());  // creation data
    if (reader.Failed()) return std::nullopt;
    result.items.push_back(std::move(item));
  }
  return result;
}

std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE module, int resourceId) {
  const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(resourceId), RT_DIALOG);
  if (!resource) return std::nullopt;
  const HGLOBAL loaded = LoadResource(module, resource);
  const DWORD size = SizeofResource(module, resource);
  // LockResource returns a pointer into the module's own memory, so nothing is released here; the
  // parser copies what it keeps, and the result does not depend on the module staying loaded.
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes || size == 0) return std::nullopt;
  return ParseDialogTemplate(std::span(static_cast<const std::byte*>(bytes), size));
}

}  // namespace dezor::win32ui
