#pragma once

#include "app/expanded/ModuleTextView.h"
#include "app/expanded/ModuleVariant.h"
#include "core/events/TaskContent.h"

namespace nimbrel {

// The module view of the to-do summary: the highlighted to-do (or how many are due today), then the
// overdue count or else the to-do's list.
class TaskSummaryView : public ModuleTextView {
    Q_OBJECT
public:
    TaskSummaryView(const AppearanceModel& appearance, const TaskContent& content, ModuleVariant variant,
                    QWidget* parent = nullptr);

    static ModuleText textOf(const TaskContent& content, ModuleVariant variant);
};

}  // namespace nimbrel
