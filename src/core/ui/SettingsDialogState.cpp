/*
 * Ties DNS choices 1 to 6 to their radio buttons and back. Checking a choice and finding the
 * checked one both go through the single switch, so the buttons' irregular numbering is handled in
 * one place.
 */
#include "core/ui/SettingsDialogState.h"

#include <utility>

namespace dezor {

const CheckBox* SettingsDialogState::DnsRadioButton(int choice) const {
  switch (choice) {
    case 1:
      return &sRadioButton2;
    case 2:
      return &sRadioButton3;
    case 3:
      return &sRadioButton7;
    case 4:
      return &sRadioButton4;
    case 5:
      return &sRadioButton5;
    case 6:
      return &sRadioButton6;
    default:
      return nullptr;
  }
}

CheckBox* SettingsDialogState::DnsRadioButton(int choice) {
  return const_cast<CheckBox*>(std::as_const(*this).DnsRadioButton(choice));
}

int SettingsDialogState::CheckedDnsChoice() const {
  for (int choice = 1; choice <= kDnsChoiceCount; ++choice) {
    if (DnsRadioButton(choice)->checked) return choice;
  }
  return 0;
}

void SettingsDialogState::CheckDnsChoice(int choice) {
  // No null check here, so kDnsChoiceCount must not exceed the switch's last case.
  for (int each = 1; each <= kDnsChoiceCount; ++each) DnsRadioButton(each)->checked = each == choice;
}

}  // namespace dezor
