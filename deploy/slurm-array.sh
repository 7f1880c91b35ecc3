#!/usr/bin/env bash
# One plumvex-cli job as a Slurm job array: task i of the array converts share
# i+1 of SLURM_ARRAY_TASK_COUNT. Submit with as many tasks as shards:
#
#   sbatch --array=0-63 --export=ALL,INPUT=/data/photos,OUTPUT=/data/web deploy/slurm-array.sh
#
# Exit status: 0 done, 1 bad inputs (listed in the shard's manifest; a retry
# fails again), 75 disk full or an output I/O error, 130 stopped (preempted,
# scancel): resubmit the tasks that ended with 75 or 130 (sacct -j JOB
# --format=JobID,ExitCode); --skip-existing makes them skip what their
# manifest records as done.
#SBATCH --job-name=plumvex
#SBATCH --cpus-per-task=2
#SBATCH --mem-per-cpu=2G
#SBATCH --time=04:00:00
#SBATCH --requeue
#SBATCH --signal=TERM@60
set -uo pipefail
: "${INPUT:?folder of the pictures}" "${OUTPUT:?folder of the results}"
: "${SLURM_ARRAY_TASK_ID:?run as an array job (sbatch --array)}"
manifests=${MANIFESTS:-$OUTPUT/manifests}
mkdir -p "$manifests"
shard=$((SLURM_ARRAY_TASK_ID + 1))/$SLURM_ARRAY_TASK_COUNT
exec "${PLUMVEX_CLI:-plumvex-cli}" -j "${SLURM_CPUS_PER_TASK:-1}" -r --shard "$shard" \
  --skip-existing --manifest "$manifests/shard-$((SLURM_ARRAY_TASK_ID + 1)).jsonl" \
  -t "${TYPES:-jpg,webp}" -o "$OUTPUT" "$INPUT"
