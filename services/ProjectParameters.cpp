/*
 * Gives readers the awake instance's values, or one shared set of defaults built on first need.
 */
#include "services/ProjectParameters.h"

engine::PerGamePtr<engine::Handle<ProjectParameters>> ProjectParameters::main;

const ProjectParameters& ProjectParameters::Values() {
    if (const ProjectParameters* current = main.get()) return *current;
    static const ProjectParameters defaults;
    return defaults;
}

void ProjectParameters::Awake() {
    main = this;
}
