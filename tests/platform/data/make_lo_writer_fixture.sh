#!/usr/bin/env bash
# Makes lo_writer_source.rtf from lo_writer_source.html with LibreOffice Writer
# (Debian's libreoffice-writer-nogui); the RTF is committed, so the tests need
# no office suite.
set -euo pipefail
cd "$(dirname "$0")"
soffice --headless --infilter="HTML (StarWriter)" --convert-to rtf:"Rich Text Format" \
  --outdir . lo_writer_source.html
