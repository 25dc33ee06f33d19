/*
 * Fills four labels from the state: the model's row text or the bare model code, the band limits,
 * a count of channels in use, and the file path or a placeholder text. The constructor lays them
 * out and refreshes once; later RefreshFromImage calls redraw them from the state as it then is.
 */
#include "gui/views/main_form_summary.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "gui/app/edition_texts.h"

namespace qtr::gui {

MainFormSummary::MainFormSummary(AppState& state, QWidget* parent)
    : MainFormView(parent),
      state_(state),
      model_(new QLabel(this)),
      band_(new QLabel(this)),
      channels_(new QLabel(this)),
      file_(new QLabel(this)) {
  setObjectName(QStringLiteral("mainFormSummary"));
  auto* group = new QGroupBox(Text(state, 4001), this);
  auto* form = new QFormLayout(group);
  form->addRow(Text(state, 4001) + QLatin1Char(':'), model_);
  form->addRow(Text(state, 8052) + QLatin1Char(':'), band_);
  form->addRow(Text(state, 4019) + QLatin1Char(':'), channels_);
  form->addRow(Text(state, 2013) + QLatin1Char(':'), file_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addStretch();
  setWindowTitle(Text(state, 4073));
  RefreshFromImage();
}

void MainFormSummary::RefreshFromImage() {
  const AppState& s = state_;
  int row = RowForImage(s.g_strEdition, s.g_nRadioGeneration, s.g_strModelCode, s.g_strImage);
  const auto& rows = ModelRowsFor(s.g_strEdition, s.g_nRadioGeneration);
  // An index outside rows, such as -1, falls back to the raw model code.
  model_->setText(row >= 0 && row < static_cast<int>(rows.size())
                      ? QString::fromStdString(RowText(rows[row], [&](int n) { return s.LoadText(n); }))
                      : QString::fromStdString(s.g_strModelCode));
  // Five decimals show the limits to 10 Hz; a band of 400 to 470 shows as "400.00000 - 470.00000
  // MHz".
  band_->setText(QString::asprintf("%.5f - %.5f MHz", s.g_band.low, s.g_band.high));
  int used = 0;
  // Counts channels 1 to kChannelCount that GetChannel reports present; 12 present shows as "12 /
  // " followed by kChannelCount.
  for (int n = 1; n <= kChannelCount; ++n) used += GetChannel(s.g_strImage, n) ? 1 : 0;
  channels_->setText(QStringLiteral("%1 / %2").arg(used).arg(kChannelCount));
  file_->setText(s.g_strFilePath.empty() ? Text(s, 90026) : QString::fromStdString(s.g_strFilePath));
}

}  // namespace qtr::gui
