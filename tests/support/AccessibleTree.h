#pragma once
// A window as a screen reader meets it: its accessible tree walked from the top, every control
// the operator can reach checked for a name (or, for a value display, a value) to be read out.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <set>

namespace accessibletest {

// Controls that act or hold a value: each must be told apart by what a screen reader reads.
inline bool needsName(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::ProgressBar:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
      return true;
    default:
      return false;
  }
}

// A tree row is read by its first column; a later column is a value of that row and may be
// empty (a folder's size), as a table's cells may.
inline bool laterColumnOfATreeRow(QAccessibleInterface* node) {
  if (node->role() != QAccessible::TreeItem) return false;
  QAccessibleTableCellInterface* cell = node->tableCellInterface();
  return cell && cell->columnIndex() > 0;
}

inline QString describe(QAccessibleInterface* node) {
  QString where;
  // An item of a view has no object of its own: it is told by its view.
  QObject* start = node->object();
  for (QAccessibleInterface* up = node->parent(); !start && up; up = up->parent()) start = up->object();
  for (QObject* object = start; object; object = object->parent()) {
    if (!object->objectName().isEmpty()) {
      where = object->objectName();
      break;
    }
  }
  const QString kind = node->object() ? QString::fromLatin1(node->object()->metaObject()->className())
                                      : QStringLiteral("item");
  QString text = QStringLiteral("%1 (role %2) in %3").arg(kind).arg(static_cast<int>(node->role())).arg(where);
  if (!node->object() && start) text += QStringLiteral(" of ") + QString::fromLatin1(start->metaObject()->className());
  return text;
}

inline void walk(QAccessibleInterface* node, QStringList& nameless, std::set<QAccessibleInterface*>& seen,
                 int depth) {
  if (!node || !node->isValid() || depth > 64 || !seen.insert(node).second) return;
  const QAccessible::State state = node->state();
  if (state.invisible || state.offscreen) return;
  // A value alone does not say what it is the value of: every control needs a name.
  const bool named = !node->text(QAccessible::Name).trimmed().isEmpty();
  if (needsName(node->role()) && !named && !laterColumnOfATreeRow(node))
    nameless << describe(node);
  // Item views: their items are checked up to a few hundred, which covers every window here.
  const int children = std::min(node->childCount(), 400);
  for (int i = 0; i < children; ++i) walk(node->child(i), nameless, seen, depth + 1);
}

// Every reachable control of `window` (shown) that a screen reader could only call by its kind.
inline QStringList namelessControls(QWidget* window) {
  QStringList nameless;
  std::set<QAccessibleInterface*> seen;
  walk(QAccessible::queryAccessibleInterface(window), nameless, seen, 0);
  return nameless;
}

}  // namespace accessibletest
