/*
 * Registers a copy of the system dialog class that carries the application icon, and loads icons
 * sized for a given DPI. PrepareDialogClasses has to succeed before a dialog naming that class is
 * created. The class icons are shared and stay with the system, whereas those from the Load
 * functions are separate handles that the caller must destroy.
 */
#include "win32ui/DialogClass.h"

#include <commctrl.h>

#include "win32ui/DpiScale.h"
#include "win32ui/SystemFunctions.h"
#include "win32ui/res/ControlIds.h"
#include "win32ui/res/DialogClassName.h"

namespace dezor::win32ui {

namespace {

constexpr wchar_t kDialogClassName[] = L"" DEZOR_DIALOG_CLASS;

int IconMetric(int metric, UINT dpi) {
  // Looked up at run time because older Windows versions do not export it.
  if (const auto forDpi = User32Function<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi")) {
    return forDpi(metric, dpi);
  }
  // Scales the system-DPI value: 16 pixels at 96 DPI become 16 * 144 / 96 = 24 at 144 DPI.
  return MulDiv(GetSystemMetrics(metric), static_cast<int>(dpi), static_cast<int>(SystemDpi()));
}

HICON LoadIconResource(HINSTANCE module, int resourceId, int size) {
  return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, size, size, 0));
}

HICON LoadAppIcon(HINSTANCE module, int size) { return LoadIconResource(module, IDI_DEZOR, size); }

}  // namespace

bool PrepareDialogClasses(HINSTANCE module) {
  INITCOMMONCONTROLSEX controls{sizeof(controls),
                                ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);

  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(module, kDialogClassName, &existing)) return true;

  WNDCLASSEXW dialogClass{};
  dialogClass.cbSize = sizeof(dialogClass);
  // Starting from the system class keeps its window procedure and extra window bytes, which the
  // dialog manager relies on; only the owner, the name and the icons are replaced.
  if (!GetClassInfoExW(nullptr, WC_DIALOG, &dialogClass)) return false;
  dialogClass.hInstance = module;
  dialogClass.lpszClassName = kDialogClassName;
  dialogClass.hIcon = static_cast<HICON>(
      LoadImageW(module, MAKEINTRESOURCEW(IDI_DEZOR), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  dialogClass.hIconSm = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(IDI_DEZOR), IMAGE_ICON,
                                                       GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  // A class registered since the check above serves just as well, so that error counts as success.
  return RegisterClassExW(&dialogClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

WindowIcons LoadWindowIcons(HINSTANCE module, UINT dpi) {
  return WindowIcons{LoadAppIcon(module, IconMetric(SM_CXICON, dpi)),
                     LoadAppIcon(module, IconMetric(SM_CXSMICON, dpi))};
}

HICON LoadSmallIcon(HINSTANCE module, UINT dpi, int resourceId) {
  return LoadIconResource(module, resourceId, IconMetric(SM_CXSMICON, dpi));
}

void DestroyWindowIcons(WindowIcons& icons) {
  if (icons.big) DestroyIcon(icons.big);
  if (icons.small) DestroyIcon(icons.small);
  // Clearing the handles makes a second call harmless.
  icons = WindowIcons{};
}

}  // namespace dezor::win32ui
