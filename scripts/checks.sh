# One check of a script made of checks, counted in $passed and $failed and printed as "ok   - ..." or
# "FAIL - ..."; sourced by scripts/check-imports.sh and scripts/test-signing.sh.
passed=0
failed=0

Check() {  # description, then a command whose success is the check
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok   - $what"
  else
    failed=$((failed + 1))
    echo "FAIL - $what"
  fi
}
