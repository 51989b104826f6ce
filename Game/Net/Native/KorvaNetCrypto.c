/* The part of the libtomcrypt set-up that managed code cannot do through DllImport: the math
 * provider, the hash and the random source are data objects (descriptor structs), and the math
 * descriptor must be copied by value into the library's global, whose size only the C header
 * knows. The RSA calls themselves are bound from C# directly. */
#define LTM_DESC
#include <tomcrypt.h>

#include "Game/Net/Native/KorvaNetCrypto.h"

int korva_net_crypto_init(void)
{
    ltc_mp = ltm_desc;
    if (register_hash(&sha1_desc) == -1)
        return -1;
    if (register_prng(&sprng_desc) == -1)
        return -1;
    return 0;
}

int korva_net_crypto_rsa_key_size(void)
{
    return (int)sizeof(rsa_key);
}
