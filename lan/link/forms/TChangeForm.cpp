/*
 * Lets the operator pick a Qt widget style by name and stores the choice. The list comes from
 * QStyleFactory::keys() and is kept sorted. "Change" stays disabled until an item is clicked or
 * the list loses focus. Pressed, it writes the first selected name to the FormSkin setting and
 * closes with mrOk. "Cancel" closes with mrCancel and leaves the settings as they were.
 */
#include "lan/link/forms/TChangeForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyleFactory>
#include <QVBoxLayout>

#include "common/core/LanSettings.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"

TChangeForm::TChangeForm(SettingsStore& settings, QWidget* owner)
    : QDialog(owner), settings_(settings) {
  setObjectName(QStringLiteral("ChangeForm"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  //% "Change Form"
  setWindowTitle(translatedText(QT_TRID_NOOP("TChangeForm.Caption"), "Change Form"));

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setAccessibleName(windowTitle());
  ListBox1->setSortingEnabled(true);
  // Sorting is switched on before the items are added, so the styles appear in alphabetical order.
  ListBox1->addItems(QStyleFactory::keys());
  ListBox1->installEventFilter(this);
  connect(ListBox1, &QListWidget::itemClicked, this, [this] { Change->setEnabled(true); });

  Change = new QPushButton(this);
  Change->setObjectName(QStringLiteral("Change"));
  //% "Change"
  Change->setText(translatedText(QT_TRID_NOOP("TChangeForm.Change"), "Change"));
  Change->setEnabled(false);
  connect(Change, &QPushButton::clicked, this, &TChangeForm::ChangeClick);

  Return = new QPushButton(this);
  Return->setObjectName(QStringLiteral("Return"));
  //% "Cancel"
  Return->setText(translatedText(QT_TRID_NOOP("TChangeForm.Return"), "Cancel"));
  connect(Return, &QPushButton::clicked, this, &TChangeForm::ReturnClick);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Change);
  buttons->addWidget(Return);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->addWidget(ListBox1, 1);
  layout->addLayout(buttons);
  resize(240, 300);
}

bool TChangeForm::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the list enables "Change" as clicking it does.
  if (watched == ListBox1 && event->type() == QEvent::FocusOut) Change->setEnabled(true);
  return QDialog::eventFilter(watched, event);
}

void TChangeForm::ChangeClick() {
  const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
  // With nothing selected, for example when the focus only left the list, the press does nothing
  // and the form stays open.
  if (selected.isEmpty()) return;
  // The name is stored as UTF-8 through QString::toStdString, exactly as the list shows it.
  writeString(settings_, LanSettings::FormSkin, selected.first()->text().toStdString());
  done(mrOk);
}

void TChangeForm::ReturnClick() { done(mrCancel); }
