#pragma once
// The fingerprint of what shapes a run's output files, so that a later run
// can tell whether a source's results were made the way it would make them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/batch/batch_job.h"
#include "core/edit/edit_steps.h"
#include "core/settings/batch_options.h"
#include "core/settings/compression_settings.h"

namespace plumvex::cli {

// The canonical text of the output types, every compression field (by its
// settings-file key, in table order; the window's auto-create flags, which
// no batch reads, left out), every size limit and the edits, one "key=value"
// a line, then the batch options that change which files are written and
// how (suffix, never bigger, file dates, fit box), each only when it is on,
// so that a run without them keeps its hash. Two runs whose texts are equal
// write the same bytes from the same source with the same program version.
std::string CanonicalSettingsText(const std::vector<TOutputFormat>& types,
                                  const TCompressionSettings& settings, const TEditList& edits,
                                  const TBatchOptions& batch = {});

// The canonical text of what shapes the one output of `type`: its name, its
// own fields (SettingsFieldsOf), its size limit, the edits and the batch
// options, in the same form as CanonicalSettingsText. A setting of another
// type, or another type added to the run, leaves it unchanged.
std::string CanonicalOutputText(TOutputFormat type, const TCompressionSettings& settings,
                                const TEditList& edits, const TBatchOptions& batch = {});

// 64-bit FNV-1a of `text`.
std::uint64_t Fnv1a64(const std::string& text);

// "fnv1a64:" and the 16 hex digits of Fnv1a64(CanonicalSettingsText(...)),
// the manifest's settings_hash.
std::string SettingsHash(const std::vector<TOutputFormat>& types,
                         const TCompressionSettings& settings, const TEditList& edits,
                         const TBatchOptions& batch = {});

// The same of CanonicalOutputText: the settings_hash of one output in the
// manifest, by which --skip-existing decides type by type.
std::string OutputSettingsHash(TOutputFormat type, const TCompressionSettings& settings,
                               const TEditList& edits, const TBatchOptions& batch = {});

}  // namespace plumvex::cli
