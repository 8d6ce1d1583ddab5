#pragma once
// The platform layer beneath the scene library: exceptions, streams, files, number text, run-time
// type information, the component base and component streaming.
#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_collections.h"
#include "kx_component.h"
#include "kx_events.h"
#include "kx_exceptions.h"
#include "kx_files.h"
#include "kx_intrect.h"
#include "kx_numtext.h"
#include "kx_persistent.h"
#include "kx_rtti.h"
#include "kx_sets.h"
#include "kx_streams.h"
#include "kx_string_list.h"
#include "kx_value.h"
