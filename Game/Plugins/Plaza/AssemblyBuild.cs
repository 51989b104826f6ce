[assembly: Plaza.SdkBuild("261219.korva", "1.0.0")]
