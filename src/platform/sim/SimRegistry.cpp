/*
 * Keeps both registry roots as trees of nodes in memory. Access to a key starts by turning it into
 * path components through Resolve, which also applies the 32-bit redirection, so lookups, denials
 * and write failures all compare the same final path. The port calls check the denial list before
 * they touch the tree, and value writes and deletions check the failing writes as well. The test
 * calls go straight to the tree. Hooks add up until Clear removes them.
 */
#include "platform/sim/SimRegistry.h"

#include <algorithm>
#include <utility>

namespace dezor::sim {

namespace {

// Registry names compare without regard to letter case.
Text Fold(TextView name) {
  // Only a to z are folded; other letters, accented ones included, must match exactly.
  Text folded(name);
  for (char16_t& c : folded) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return folded;
}

bool SameComponents(const std::vector<Text>& a, const std::vector<Text>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](auto& x, auto& y) { return Fold(x) == Fold(y); });
}

bool StartsWith(const std::vector<Text>& path, const std::vector<Text>& prefix) {
  // Whole components are compared, so A\BC is not below A\B. A path starts with itself, and an
  // empty prefix fits every path, so denying a root's empty path denies the entire root.
  return prefix.size() <= path.size() &&
         SameComponents(std::vector<Text>(path.begin(), path.begin() + prefix.size()), prefix);
}

RegistryValue ToPortValue(const SimValue& value) {
  if (auto* text = std::get_if<Text>(&value)) return *text;
  if (auto* number = std::get_if<std::uint32_t>(&value)) return *number;
  // std::get throws for an OtherTypeValue, so ReadValue sorts that type out before calling.
  return std::get<RegistryBinary>(value);
}

SimValue FromPortValue(const RegistryValue& value) {
  if (auto* text = std::get_if<Text>(&value)) return *text;
  if (auto* number = std::get_if<std::uint32_t>(&value)) return *number;
  return std::get<RegistryBinary>(value);
}

}  // namespace

struct SimRegistry::Node {
  struct NamedValue {
    Text name;  // as first written
    SimValue value;
  };
  struct NamedKey {
    Text name;
    std::unique_ptr<Node> node;
  };
  std::map<Text, NamedKey> subkeys;   // by folded name
  std::map<Text, NamedValue> values;  // by folded name
};

SimRegistry::SimRegistry()
    : currentUser_(std::make_unique<Node>()), localMachine_(std::make_unique<Node>()) {}

SimRegistry::~SimRegistry() = default;

std::optional<std::vector<Text>> SimRegistry::Resolve(const RegistryKey& key) {
  std::vector<Text> components;
  // An empty path yields no components and stands for the root itself.
  if (!key.path.empty()) {
    std::size_t start = 0;
    while (true) {
      const std::size_t end = key.path.find(u'\\', start);
      const TextView component =
          TextView(key.path).substr(start, end == Text::npos ? Text::npos : end - start);
      // Refuses a leading, trailing or doubled backslash.
      if (component.empty()) return std::nullopt;
      components.emplace_back(component);
      if (end == Text::npos) break;
      start = end + 1;
    }
  }
  // 32-bit programs on 64-bit Windows see HKLM\SOFTWARE\X at HKLM\SOFTWARE\WOW6432Node\X.
  if (key.root == RegistryRoot::LocalMachine && key.view == RegistryView::Wow32 &&
      components.size() >= 2 && Fold(components[0]) == u"SOFTWARE" &&
      Fold(components[1]) != u"WOW6432NODE") {
    // SOFTWARE alone is left as it is, and so is a path that already names WOW6432Node, which
    // would otherwise get it twice.
    components.insert(components.begin() + 1, u"WOW6432Node");
  }
  return components;
}

const SimRegistry::Node* SimRegistry::Find(const RegistryKey& key) const {
  const std::optional<std::vector<Text>> components = Resolve(key);
  if (!components) return nullptr;
  const Node* node =
      key.root == RegistryRoot::CurrentUser ? currentUser_.get() : localMachine_.get();
  for (const Text& component : *components) {
    const auto it = node->subkeys.find(Fold(component));
    if (it == node->subkeys.end()) return nullptr;
    node = it->second.node.get();
  }
  return node;
}

SimRegistry::Node* SimRegistry::Find(const RegistryKey& key) {
  return const_cast<Node*>(std::as_const(*this).Find(key));
}

SimRegistry::Node* SimRegistry::FindOrCreate(const RegistryKey& key) {
  const std::optional<std::vector<Text>> components = Resolve(key);
  if (!components) return nullptr;
  Node* node = key.root == RegistryRoot::CurrentUser ? currentUser_.get() : localMachine_.get();
  for (const Text& component : *components) {
    auto& entry = node->subkeys[Fold(component)];
    // A null node marks a slot that operator[] has just made; an existing key keeps its first
    // spelling.
    if (!entry.node) entry = {component, std::make_unique<Node>()};
    node = entry.node.get();
  }
  return node;
}

bool SimRegistry::Denied(const RegistryKey& key) const {
  const std::optional<std::vector<Text>> path = Resolve(key);
  // A malformed path is not denied; Find and FindOrCreate turn it down themselves.
  if (!path) return false;
  return std::any_of(denied_.begin(), denied_.end(), [&](const RegistryKey& denied) {
    // The denied key is resolved as well: SOFTWARE\X denied in the 32-bit view of LocalMachine
    // also denies SOFTWARE\WOW6432Node\X named directly.
    const std::optional<std::vector<Text>> prefix = Resolve(denied);
    return denied.root == key.root && prefix && StartsWith(*path, *prefix);
  });
}

bool SimRegistry::WriteFails(const RegistryKey& key, TextView name) const {
  const std::optional<std::vector<Text>> path = Resolve(key);
  // Unlike a denial, a failing write applies to the one key and not to those below it.
  return std::any_of(failingWrites_.begin(), failingWrites_.end(), [&](const auto& failing) {
    const std::optional<std::vector<Text>> failingPath = Resolve(failing.first);
    return failing.first.root == key.root && path && failingPath &&
           SameComponents(*path, *failingPath) &&
           (failing.second.empty() || Fold(failing.second) == Fold(name));
  });
}

bool SimRegistry::KeyExists(const RegistryKey& key) { return !Denied(key) && Find(key) != nullptr; }

bool SimRegistry::CreateKey(const RegistryKey& key) {
  // Denied is asked first, so a denied key leaves no node behind. A key that already exists also
  // gives true.
  return !Denied(key) && FindOrCreate(key) != nullptr;
}

RegistryRead SimRegistry::ReadValue(const RegistryKey& key, TextView name) {
  RegistryRead read;
  const Node* node = Denied(key) ? nullptr : Find(key);
  if (node == nullptr) return read;
  // From here on, a result with neither a value nor unsupportedType means the key opened but has
  // no such value.
  read.keyOpened = true;
  const auto it = node->values.find(Fold(name));
  if (it == node->values.end()) return read;
  if (std::holds_alternative<OtherTypeValue>(it->second.value)) {
    read.unsupportedType = true;
  } else {
    read.value = ToPortValue(it->second.value);
  }
  return read;
}

bool SimRegistry::WriteValue(const RegistryKey& key, TextView name, const RegistryValue& value) {
  // Find is used, not FindOrCreate: a write does not create its key, so CreateKey has to come
  // first.
  Node* node = Denied(key) ? nullptr : Find(key);
  if (node == nullptr || WriteFails(key, name)) return false;
  auto& entry = node->values[Fold(name)];
  // The first spelling stays when a later write uses other letter case.
  if (entry.name.empty()) entry.name = Text(name);
  entry.value = FromPortValue(value);
  return true;
}

bool SimRegistry::DeleteValue(const RegistryKey& key, TextView name) {
  Node* node = Denied(key) ? nullptr : Find(key);
  if (node == nullptr || WriteFails(key, name)) return false;
  // Deleting a value that is not there gives false, the same as a failed deletion.
  return node->values.erase(Fold(name)) > 0;
}

void SimRegistry::Set(const RegistryKey& key, TextView name, SimValue value) {
  Node* node = FindOrCreate(key);
  // A malformed path stores nothing, and the caller is not told.
  if (node == nullptr) return;
  auto& entry = node->values[Fold(name)];
  if (entry.name.empty()) entry.name = Text(name);
  entry.value = std::move(value);
}

std::optional<SimValue> SimRegistry::Get(const RegistryKey& key, TextView name) const {
  const Node* node = Find(key);
  if (node == nullptr) return std::nullopt;
  const auto it = node->values.find(Fold(name));
  if (it == node->values.end()) return std::nullopt;
  return it->second.value;
}

bool SimRegistry::HasKey(const RegistryKey& key) const { return Find(key) != nullptr; }

std::size_t SimRegistry::ValueCount(const RegistryKey& key) const {
  const Node* node = Find(key);
  // A missing key also counts 0; HasKey tells the two apart. Subkeys are not counted.
  return node == nullptr ? 0 : node->values.size();
}

void SimRegistry::Clear() {
  currentUser_ = std::make_unique<Node>();
  localMachine_ = std::make_unique<Node>();
  denied_.clear();
  failingWrites_.clear();
}

// Nothing is deleted: the key's values stay in the tree and Get still returns them.
void SimRegistry::DenyAccess(const RegistryKey& key) { denied_.push_back(key); }

void SimRegistry::FailWrites(const RegistryKey& key, TextView name) {
  failingWrites_.emplace_back(key, Text(name));
}

}  // namespace dezor::sim
