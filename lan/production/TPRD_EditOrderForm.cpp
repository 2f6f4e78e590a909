/*
 * Builds the order entry dialog: a form of labelled controls beside a fixed white picture box,
 * with Cancel and a default Register button. The design box lists Host::designs in their given
 * order. Each change of it, and one call at the end of the constructor, shows that design's sewing
 * minutes and, when Host::picture gives a file that loads, its scaled preview. Register checks for
 * an order number and a chosen design, builds an OrderInformation from the controls and passes it
 * to Host::registerOrder. A non-empty answer is shown as an error and keeps the dialog open; an
 * empty answer accepts it.
 */
#include "lan/production/TPRD_EditOrderForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/core/Bytes.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "lan/production/model/ProductionPlan.h"

namespace {

// Previews are scaled into this box keeping their aspect ratio, so a 320 by 120 picture becomes
// 160 by 60.
constexpr QSize PictureSize(160, 120);

// Every text field of the order goes through toAsciiField, by way of the QString's std::string
// form.
std::string fieldText(const QString& typed) { return toAsciiField(typed.toStdString()); }

}  // namespace

TPRD_EditOrderForm::TPRD_EditOrderForm(Host host, QWidget* parent) : QDialog(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("PRD_EditOrderForm"));
  //% "Edit order"
  setWindowTitle(translatedText(QT_TRID_NOOP("TPRD_EditOrderForm.Caption"), "Edit order"));

  auto* fields = new QFormLayout;
  // Gives each control its object name, a label tied to it as buddy, and the caption as accessible
  // name, then adds the label and control as one form row.
  const auto add = [&](QWidget* control, const char* name, const QString& caption) {
    control->setObjectName(QLatin1String(name));
    auto* label = new QLabel(caption, this);
    label->setBuddy(control);
    control->setAccessibleName(caption);
    // The edit inside an editable box is what a screen reader lands on: it carries the caption too.
    if (auto* box = qobject_cast<QComboBox*>(control); box && box->lineEdit()) box->lineEdit()->setAccessibleName(caption);
    fields->addRow(label, control);
  };

  edOrderNo = new QLineEdit(this);
  // Typing stops at OrderNoLength characters.
  edOrderNo->setMaxLength(OrderNoLength);
  //% "Order No."
  add(edOrderNo, "edOrderNo", translatedText(QT_TRID_NOOP("TPRD_EditOrderForm.OrderNo"), "Order No."));

  cbDesignNo = new QComboBox(this);
  // Combo index i stands for host_.designs[i]; cbDesignNoChange and OrderFromControls both index
  // the vector this way.
  for (const DesignChoice& design : host_.designs)
    cbDesignNo->addItem(QString::fromStdString(design.designNo));
  //% "Design No."
  add(cbDesignNo, "cbDesignNo", translatedText(QT_TRID_NOOP("TPRD_EditOrderForm.DesignNo"), "Design No."));

  cbQuantity = new QComboBox(this);
  // The items are "1" to "50", so index 0 is quantity 1 and OrderFromControls reads the quantity
  // as index + 1 without parsing the text.
  for (int n = 1; n <= QuantityChoices; ++n) cbQuantity->addItem(QString::number(n));
  cbQuantity->setCurrentIndex(0);
  //% "Q'ty"
  add(cbQuantity, "cbQuantity", translatedText(QT_TRID_NOOP("TPRD_EditOrderForm.Quantity"), "Q'ty"));

  dtDelivery = new QDateEdit(this);
  dtDelivery->setCalendarPopup(true);
  // An invalid Host::today, such as a default QDate, falls back to the system date.
  dtDelivery->setDate(host_.today.isValid() ? host_.today : QDate::currentDate());
  //% "Delivery"
  add(dtDelivery, "dtDelivery", translatedText(QT_TRID_NOOP("TPRD_EditOrderForm.Delivery"), "Delivery"));

  cbProduct = new QComboBox(this);
  // lineEdit() exists only on an editable box, so setEditable must come before the length limit
  // below.
  cbProduct->setEditable(true);
  cbProduct->lineEdit()->setMaxLength(TextFieldLength);
  //% "Product"
  add(cbProduct, "cbProduct", translatedText(QT_TRID_NOOP("TPRD_EditOrderForm.Product"), "Product"));

  cbFrame = new QComboBox(this);
  cbFrame->setEditable(true);
  cbFrame->lineEdit()->setMaxLength(TextFieldLength);
  //% "Frame"
  add(cbFrame, "cbFrame", translatedText(QT_TRID_NOOP("TPRD_EditOrderForm.Frame"), "Frame"));

  edEmbPosition = new QLineEdit(this);
  edEmbPosition->setMaxLength(TextFieldLength);
  //% "Emb.position"
  add(edEmbPosition, "edEmbPosition",
      translatedText(QT_TRID_NOOP("TPRD_EditOrderForm.EmbPosition"), "Emb.position"));

  auto* jobRow = new QWidget(this);
  auto* jobLayout = new QHBoxLayout(jobRow);
  jobLayout->setContentsMargins(0, 0, 0, 0);
  // Job time is shown read-only with a "min." label beside it. It is built by hand in its own row
  // widget, so the buddy and accessible name are set below rather than through add.
  edJobTime = new QLineEdit(QStringLiteral("0"), jobRow);
  edJobTime->setObjectName(QStringLiteral("edJobTime"));
  edJobTime->setReadOnly(true);
  jobLayout->addWidget(edJobTime);
  //% "min."
  jobLayout->addWidget(
      new QLabel(translatedText(QT_TRID_NOOP("TPRD_EditOrderForm.Minutes"), "min."), jobRow));
  //% "Job time"
  const QString jobCaption = translatedText(QT_TRID_NOOP("TPRD_EditOrderForm.JobTime"), "Job time");
  auto* jobLabel = new QLabel(jobCaption, this);
  jobLabel->setBuddy(edJobTime);
  edJobTime->setAccessibleName(jobCaption);
  fields->addRow(jobLabel, jobRow);

  imgDesign = new QLabel(this);
  imgDesign->setObjectName(QStringLiteral("imgDesign"));
  imgDesign->setFixedSize(PictureSize);
  imgDesign->setAlignment(Qt::AlignCenter);
  // With the white Window colour, the box shows white wherever no picture is drawn.
  imgDesign->setAutoFillBackground(true);
  QPalette white = imgDesign->palette();
  white.setColor(QPalette::Window, Qt::white);
  imgDesign->setPalette(white);

  //% "Cancel"
  btnCancel = new QPushButton(translatedText(QT_TRID_NOOP("TPRD_EditOrderForm.Cancel"), "Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  //% "Register"
  btnRegister =
      new QPushButton(translatedText(QT_TRID_NOOP("TPRD_EditOrderForm.Register"), "Register"), this);
  btnRegister->setObjectName(QStringLiteral("btnRegister"));
  btnRegister->setDefault(true);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnRegister, &QPushButton::clicked, this, &TPRD_EditOrderForm::btnRegisterClick);
  connect(cbDesignNo, &QComboBox::currentIndexChanged, this, &TPRD_EditOrderForm::cbDesignNoChange);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnRegister);
  auto* top = new QHBoxLayout;
  top->addLayout(fields);
  top->addWidget(imgDesign, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);

  // Matches the job time and picture to the starting design: index 0 when there are designs, and
  // -1 when there are none, which gives 0 minutes and no picture.
  cbDesignNoChange();
}

void TPRD_EditOrderForm::cbDesignNoChange() {
  const int index = cbDesignNo->currentIndex();
  // The current index is -1 when the list is empty.
  const bool chosen = index >= 0 && index < static_cast<int>(host_.designs.size());
  edJobTime->setText(
      QString::number(chosen ? host_.designs[static_cast<std::size_t>(index)].sewingMinutes : 0));
  // Cleared first, so the last design's picture does not stay when the new one has no file or its
  // file fails to load.
  imgDesign->clear();
  if (!chosen || !host_.picture) return;
  const auto path = host_.picture(cbDesignNo->currentText());
  QPixmap picture;
  if (path && picture.load(*path))
    imgDesign->setPixmap(picture.scaled(PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

OrderInformation TPRD_EditOrderForm::OrderFromControls() const {
  OrderInformation order;
  order.orderNo = fieldText(edOrderNo->text());
  order.designNo = fieldText(cbDesignNo->currentText());
  order.quantity = static_cast<std::uint16_t>(cbQuantity->currentIndex() + 1);
  const QDate date = dtDelivery->date();
  // The delivery date is kept as a day number made from the picked year, month and day.
  order.deliveryDate = dayNumberFromCivilDate(CivilDate{date.year(), date.month(), date.day()});
  const int index = cbDesignNo->currentIndex();
  // With no design chosen, jobMinutes keeps OrderInformation's default.
  if (index >= 0 && index < static_cast<int>(host_.designs.size()))
    order.jobMinutes = host_.designs[static_cast<std::size_t>(index)].sewingMinutes;
  order.embPosition = fieldText(edEmbPosition->text());
  order.product = fieldText(cbProduct->currentText());
  return order;
}

void TPRD_EditOrderForm::btnRegisterClick() {
  // An order needs its number and a registered design.
  if (edOrderNo->text().trimmed().isEmpty() || cbDesignNo->currentIndex() < 0) {
    // Focus goes to the order number when it is blank, otherwise to the design box.
    ShowInformation(this, message(MessageId::SPleaseInputData));
    (edOrderNo->text().trimmed().isEmpty() ? static_cast<QWidget*>(edOrderNo) : cbDesignNo)->setFocus();
    return;
  }
  // With no registerOrder installed, the answer is empty and the dialog simply closes as if the
  // order were added.
  const QString refused = host_.registerOrder ? host_.registerOrder(OrderFromControls()) : QString();
  if (!refused.isEmpty()) {
    ShowError(this, refused);
    return;
  }
  accept();
}
