/*
 * Builds the About dialog and draws the program icon. programIcon() paints a new 64 x 64 picture
 * on each call: a rounded blue square holding a dashed yellow zigzag. The constructor shows that
 * icon beside the product name, version and comment; every text passes through translatedText with
 * its default. OK ends the dialog with mrOk, and each showing centres the dialog on its parent.
 */
#include "lan/link/forms/TAboutBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"

TAboutBox* AboutBox = nullptr;

QIcon programIcon() {
  QPixmap picture(64, 64);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0, 84, 147));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
  // A "Z" drawn as a running stitch line.
  QPen stitch(QColor(255, 214, 0), 6, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(stitch);
  QPainterPath zed;
  zed.moveTo(16, 18);
  zed.lineTo(48, 18);
  zed.lineTo(16, 46);
  zed.lineTo(48, 46);
  painter.drawPath(zed);
  painter.end();
  return QIcon(picture);
}

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("AboutBox"));
  // No minimise or maximise buttons; MSWindowsFixedSizeDialogHint asks Windows for a thin frame
  // that cannot be resized.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  //% "About"
  setWindowTitle(translatedText(QT_TRID_NOOP("TAboutBox.Caption"), "About"));

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Sunken);

  ProgramIcon = new QLabel(panel);
  ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
  ProgramIcon->setPixmap(programIcon().pixmap(64, 64));

  ProductName = new QLabel(panel);
  ProductName->setObjectName(QStringLiteral("ProductName"));
  //% "ZORVO LINK for LAN"
  ProductName->setText(translatedText(QT_TRID_NOOP("TAboutBox.ProductName"), "ZORVO LINK for LAN"));
  QFont bold = ProductName->font();
  bold.setBold(true);
  // The product name is 1.3 times the label's point size; for example, 9 pt becomes 11.7 pt.
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  ProductName->setFont(bold);

  Version = new QLabel(panel);
  Version->setObjectName(QStringLiteral("Version"));
  //% "Version A2.03"
  Version->setText(translatedText(QT_TRID_NOOP("TAboutBox.Version"), "Version A2.03"));

  Comments = new QLabel(panel);
  Comments->setObjectName(QStringLiteral("Comments"));
  //% "For ZORVO embroidery machine"
  Comments->setText(translatedText(QT_TRID_NOOP("TAboutBox.Comments"), "For ZORVO embroidery machine"));

  auto* grid = new QGridLayout(panel);
  // The icon spans all three text rows in the first column, pinned to the top.
  grid->addWidget(ProgramIcon, 0, 0, 3, 1, Qt::AlignTop);
  grid->addWidget(ProductName, 0, 1);
  grid->addWidget(Version, 1, 1);
  grid->addWidget(Comments, 2, 1);
  grid->setHorizontalSpacing(16);

  OKButton = new QPushButton(this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  //% "OK"
  OKButton->setText(translatedText(QT_TRID_NOOP("TAboutBox.OKButton"), "OK"));
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addWidget(OKButton, 0, Qt::AlignHCenter);
  // SetFixedSize holds the dialog at its layout's size, so it cannot be resized but still grows to
  // fit longer translated texts.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutBox::showEvent(QShowEvent* event) {
  // Centred at every showing, before the base class shows it, so the box opens over the main
  // window even after that window has moved.
  centreOnMainWindow(this, parentWidget());
  QDialog::showEvent(event);
}
