#pragma once

#include "app/FileFinderWindow.h"

// The settings finder: settings files ("*vozlog*.ini"). Choose closes at once with the OK result.
class TfmHledatNastaveni : public FileFinderWindow
{
    Q_OBJECT

public:
    explicit TfmHledatNastaveni(QWidget* parent = nullptr);

protected:
    QStringList masks() const override;
};
