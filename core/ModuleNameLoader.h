#pragma once

// The effect catalogues: the shared loader and each family's catalogue class.
#include "core/ModuleNameLoaderBase.h"

// The families' catalogues, each in its family's own header.
#include "core/ModuleNameLoaderR4.h"
#include "core/ModuleNameLoaderR6.h"
#include "core/ModuleNameLoaderL6.h"
#include "core/ModuleNameLoaderR9.h"
#include "core/ModuleNameLoaderR6v2.h"
