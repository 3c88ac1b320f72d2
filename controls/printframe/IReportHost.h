#pragma once

// The screen that offers a report's output kinds through a PrintFrame: the frame
// calls it back with the kind the user chose (a QorOutDevice value) and waits
// until the output is done.
class IReportHost {
public:
    virtual ~IReportHost() = default;
    virtual void printReport(int outputKind) = 0;
};
