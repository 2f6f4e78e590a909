/*
 * A frameless single-choice list filled from a block of NUL-separated 8-bit texts. SetItems()
 * splits the block into items. OK or a double click records the current row and closes the list
 * with mrOk.
 */
#include "lan/link/forms/TListSelectForm.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"

TListSelectForm::TListSelectForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ListSelectForm"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

  ListBox = new QListWidget(this);
  ListBox->setObjectName(QStringLiteral("ListBox"));
  ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
  //% "Choices"
  ListBox->setAccessibleName(translatedText(QT_TRID_NOOP("TListSelectForm.ListBox"), "Choices"));

  OK = new QPushButton(this);
  OK->setObjectName(QStringLiteral("OK"));
  //% "OK"
  OK->setText(translatedText(QT_TRID_NOOP("TListSelectForm.OK"), "OK"));
  OK->setDefault(true);
  connect(OK, &QPushButton::clicked, this, &TListSelectForm::OKClick);
  connect(ListBox, &QListWidget::itemDoubleClicked, this, &TListSelectForm::OKClick);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListBox, 1);
  layout->addWidget(OK, 0, Qt::AlignHCenter);
  resize(220, 260);
}

void TListSelectForm::SetItems(const char* data, std::size_t size, int count) {
  // A null pointer counts as an empty block, which gives no items.
  if (!data) size = 0;
  std::size_t position = 0;
  for (int added = 0; added < count; ++added) {
    while (position < size && data[position] == '\0') ++position;
    if (position >= size) break;
    // An item ends at the next NUL or after MaxItemBytes bytes. For example, 300 bytes with no NUL
    // give a 255-byte item, and the next pass starts where it stopped, giving a 45-byte item.
    const std::size_t limit = std::min(size, position + MaxItemBytes);
    std::size_t end = position;
    while (end < limit && data[end] != '\0') ++end;
    // Texts from machines and records are 8-bit; Latin-1 keeps every byte.
    ListBox->addItem(QString::fromLatin1(data + position, static_cast<qsizetype>(end - position)));
    position = end;
  }
  if (ListBox->count() > 0) ListBox->setCurrentRow(0);
}

void TListSelectForm::OKClick() {
  // currentRow() is -1 when there is no current item; max turns that into index 0.
  chosenIndex_ = std::max(0, ListBox->currentRow());
  done(mrOk);
}
