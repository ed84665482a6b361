#pragma once

// Drop-downs for screen readers. Qt on Linux gives a drop-down its current value as its
// name, so Orca announces "2021/22-1" instead of "Schuljahr". Installed once, this names
// every drop-down by its accessible name (or else by the label it is the buddy of) and
// keeps the current text as its value.
namespace ComboBoxAccessibility {

void install();

} // namespace ComboBoxAccessibility
