# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# trust_in_wine_prefix CA.PEM: the CA into the user's root store of the Wine prefix
# $WINEPREFIX, as Windows keeps one: under its SHA-1 a Blob of the certificate's property
# (32, flags 1) holding its DER bytes. Needs $work and a function wine that runs Wine.
trust_in_wine_prefix() {
    local der=$work/trusted.der
    openssl x509 -in "$1" -outform der -out "$der"
    local thumbprint
    thumbprint=$(openssl x509 -in "$der" -inform der -noout -fingerprint -sha1 | sed 's/.*=//; s/://g')
    little_endian() {
        printf '%08x' "$1" | sed 's/\(..\)\(..\)\(..\)\(..\)/\4\3\2\1/'
    }
    local blob
    blob=$(little_endian 32)$(little_endian 1)$(little_endian "$(stat -c %s "$der")")$(od -An -v -tx1 "$der" | tr -d ' \n')
    wine reg add "HKCU\\Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\$thumbprint" \
        /v Blob /t REG_BINARY /d "$blob" /f >/dev/null 2>&1
}
