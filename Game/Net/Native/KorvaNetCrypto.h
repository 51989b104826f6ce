#pragma once

/* Entry points of the networking library's native helper, called from managed code. */
#ifdef __cplusplus
extern "C" {
#endif

/* Sets libtomcrypt's math provider to libtommath and registers SHA-1 and the system random
 * source. Idempotent. Returns 0 on success, -1 when a registration fails. */
int korva_net_crypto_init(void);

/* sizeof(rsa_key), so that managed code can allocate the key that rsa_import fills. */
int korva_net_crypto_rsa_key_size(void);

#ifdef __cplusplus
}
#endif
