#pragma once
#include <QDialog>

class QLabel;

namespace shell {

// "Software Information": the data source, the program, the database and its
// type in use, and the developer credit, which a dealer's installation (a file
// dealer.inf in the program folder) hides. Any key closes it.
class frmabout : public QDialog {
    Q_OBJECT
public:
    explicit frmabout(QWidget* parent = nullptr);

    // Fills every value again from the current program values; a value that cannot
    // be read leaves its label as it was.
    void loadForm();

    // The publisher named in the credit.
    static QString publisherName();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QLabel* lblDsnName;
    QLabel* lblExePath;
    QLabel* lblDatabasePath;
    QLabel* lblDatabaseType;
    QLabel* lblVersion;  // the program's version
    QLabel* lblSchemaRevision;  // the program's schema revision and the database's
    QLabel* lblDevelopedBy;
    QLabel* lblPublisher;
};

}  // namespace shell
