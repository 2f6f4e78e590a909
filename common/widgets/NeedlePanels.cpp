#include "common/widgets/NeedlePanels.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

#include "common/widgets/PaletteGrid.h"

NeedlePanels::NeedlePanels(QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  for (int m = 1; m <= Needles; ++m) {
    const auto i = static_cast<std::size_t>(m - 1);
    labels[i] = new QLabel(QString::number(m), this);
    labels[i]->setObjectName(QStringLiteral("lbl%1").arg(m, 2, 10, QLatin1Char('0')));
    labels[i]->setAlignment(Qt::AlignCenter);
    panels[i] = new QFrame(this);
    panels[i]->setObjectName(QStringLiteral("pnlThread%1").arg(m, 2, 10, QLatin1Char('0')));
    panels[i]->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panels[i]->setLineWidth(2);
    panels[i]->setFixedSize(24, 24);
    panels[i]->setAutoFillBackground(true);
    panels[i]->installEventFilter(this);
    // Needle 1 on the right, needle 16 on the left.
    grid->addWidget(labels[i], 0, Needles - m);
    grid->addWidget(panels[i], 1, Needles - m);
  }
}

void NeedlePanels::ShowCount(int count) {
  for (int m = 1; m <= Needles; ++m) {
    const auto i = static_cast<std::size_t>(m - 1);
    panels[i]->setVisible(m <= count);
    labels[i]->setVisible(m <= count);
  }
}

int NeedlePanels::ShownCount() const {
  int shown = 0;
  for (const QFrame* panel : panels)
    if (!panel->isHidden()) ++shown;
  return shown;
}

void NeedlePanels::SetColour(int needle, ColorRef colour) {
  if (needle < 1 || needle > Needles) return;
  QFrame* panel = panels[static_cast<std::size_t>(needle - 1)];
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, toQColor(colour));
  panel->setPalette(palette);
}

QColor NeedlePanels::Colour(int needle) const {
  if (needle < 1 || needle > Needles) return {};
  return panels[static_cast<std::size_t>(needle - 1)]->palette().color(QPalette::Window);
}

bool NeedlePanels::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
    for (int m = 1; m <= Needles; ++m) {
      QFrame* panel = panels[static_cast<std::size_t>(m - 1)];
      if (watched != panel) continue;
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return true;
      if (event->type() == QEvent::MouseButtonPress) {
        panel->setFrameShadow(QFrame::Sunken);
        emit pressed(m);
      } else {
        panel->setFrameShadow(QFrame::Raised);
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
