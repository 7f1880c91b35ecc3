#!/usr/bin/env bash
# Runs one plumvex-cli job as SHARDS workers spread over the machines listed in
# NODES (GNU parallel's --sshloginfile: one "cores/user@host" a line, ":" for
# this machine). INPUT, OUTPUT and MANIFESTS must be on storage every machine
# sees under the same paths (NFS, a cluster file system).
#
# A worker that ended with 75 (disk full, output I/O error) or 130 (stopped by
# a signal) is worth running again; one that ended with 1 met bad inputs,
# which its manifest lists and which would fail again, so the wrapper below
# reports it as done. After an interruption, run the same command again:
# --resume-failed starts every shard that is not done, and --skip-existing
# makes each of them skip the sources its manifest already records.
#
# Usage: INPUT=/data/photos OUTPUT=/data/web NODES=nodes.txt SHARDS=64 deploy/gnu-parallel.sh
set -euo pipefail
: "${INPUT:?folder of the pictures}" "${OUTPUT:?folder of the results}"
nodes=${NODES:-nodes.txt}
shards=${SHARDS:-16}
manifests=${MANIFESTS:-$OUTPUT/manifests}
joblog=${JOBLOG:-$manifests/joblog}
types=${TYPES:-jpg,webp}
cli=${PLUMVEX_CLI:-plumvex-cli}
mkdir -p "$manifests"

# {} is the shard number 1..SHARDS; -j 1 per worker: parallel starts as many
# workers per machine as its line in NODES gives cores.
seq 1 "$shards" |
  parallel --will-cite --sshloginfile "$nodes" --joblog "$joblog" --resume-failed --retries 3 \
    --halt never --line-buffer \
    "$cli -j 1 -r --shard {}/$shards --skip-existing --manifest $manifests/shard-{}.jsonl \
       -t $types -o $OUTPUT $INPUT; rc=\$?; [ \$rc -eq 1 ] && rc=0; exit \$rc"
