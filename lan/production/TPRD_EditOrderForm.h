#pragma once
// "Edit order" (TPRD_EditOrderForm): the production main window's "Order registration". The
// planner types an order number, picks one of the designs registered for production, the
// quantity (1 to 50), the delivery date, product and embroidery position; "Register" adds the
// order to the master list as not yet allocated to a machine. The job time shown is the
// design's sewing time for one piece, and it is what the order keeps.

#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "common/protocol/transfer/ProductionRecords.h"
#include "lan/production/model/OrderEntryChoices.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TPRD_EditOrderForm : public QDialog {
  Q_OBJECT

 public:
  struct Host {
    // The designs to choose from, in the order shown.
    std::vector<DesignChoice> designs;
    // The preview picture of a design number; none when there is none.
    std::function<std::optional<QString>(const QString& designNo)> picture;
    // Adds the order; an empty text when it was added, else the text to tell the planner.
    std::function<QString(const OrderInformation& order)> registerOrder;
    // The date the delivery starts at (today when invalid).
    QDate today;
  };

  static constexpr int QuantityChoices = 50;
  static constexpr int OrderNoLength = 16;
  static constexpr int TextFieldLength = 16;

  explicit TPRD_EditOrderForm(Host host, QWidget* parent = nullptr);

  // The order as the controls hold it (text typed into 8-bit fields as ASCII).
  OrderInformation OrderFromControls() const;

  // Controls, by their names.
  QLineEdit* edOrderNo;
  QComboBox* cbDesignNo;
  QComboBox* cbQuantity;
  QDateEdit* dtDelivery;
  QComboBox* cbProduct;
  QComboBox* cbFrame;
  QLineEdit* edEmbPosition;
  QLineEdit* edJobTime;
  QLabel* imgDesign;
  QPushButton* btnCancel;
  QPushButton* btnRegister;

 public slots:
  void btnRegisterClick();
  void cbDesignNoChange();

 private:
  Host host_;
};
