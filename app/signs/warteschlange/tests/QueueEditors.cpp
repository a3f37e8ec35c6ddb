/*
 * Helpers for the editor tests: one stacks a window's direct child widgets in a vertical layout,
 * the other sorts the queue sections case-insensitively.
 */
#include "QueueEditors.h"

#include <vovida/warteschlange/Warteschlange.h>

#include <QVBoxLayout>

namespace vovida::test {

void layOutInColumn(QWidget& window) {
  auto* column = new QVBoxLayout(&window);
  // Only direct children are taken, so widgets nested inside them keep their own parents' layouts.
  for (QWidget* w : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    column->addWidget(w);
}

QStringList queueSections() {
  QStringList names = WarteschlangeAbschnitte();
  names.sort(Qt::CaseInsensitive);
  return names;
}

}  // namespace vovida::test
