#pragma once
// Reads an extended dialog template (DIALOGEX resource) back into plain data:
// the dialog's size and styles and every control's id, rectangle, styles and
// class. The client's templates hold pixels at 96 DPI (see res/dezor_ui.rc);
// PixelLayout places the controls from these numbers.
#include <windows.h>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "core/base/Text.h"

namespace dezor::win32ui {

struct DialogItemTemplate {
  int id = 0;
  RECT rect{};  // left, top, right, bottom in template numbers
  DWORD style = 0;
  DWORD exStyle = 0;
  // Predefined classes given by number read as their names ("Button",
  // "Static", ...); the common controls in their usual spelling.
  Text windowClass;
  Text title;        // empty when the template names a resource by number
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  SIZE size{};  // the client area in template numbers
  bool hasMenu = false;
  Text windowClass;
  Text title;
  std::vector<DialogItemTemplate> items;

  // The control with that id, or nullptr.
  const DialogItemTemplate* Find(int id) const;
};

// Parses an extended template. A classic (non-extended) template, or data that
// ends early or runs past its end, gives nullopt.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::byte> data);

// The template resource `resourceId` of the module, parsed.
std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE module, int resourceId);

}  // namespace dezor::win32ui
