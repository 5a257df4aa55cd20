package com.tarvolinqueste.lumora;

/**
 * The Java helper that the native core calls. The native side looks each method up by name and
 * signature when it calls it, so these names and signatures are fixed; what stands behind them
 * is the application shell's, installed as {@link Services} when the activity starts.
 */
public final class AndroidUtils {
    /** The device identity, Google Play billing and Facebook sharing of the application shell. */
    public interface Services {
        String getDeviceID();

        /**
         * Starts a purchase and answers later through {@link AndroidUtils#onJavaCallback}, from
         * any thread: "iabResult:false" when it fails or is cancelled, else
         * "iabResult:" + purchase data + "," + signature (neither may contain ':' or ',').
         */
        void iabPurchase(String productId, String payload);

        boolean shareFacebookAndroid();
    }

    private static volatile Services services;

    private AndroidUtils() {}

    public static void install(Services shell) {
        services = shell;
    }

    /** Null until the shell is installed; the native side then uses its fall-back identity. */
    public static String getDeviceID() {
        Services shell = services;
        return shell == null ? null : shell.getDeviceID();
    }

    /** Without a shell there is no store, and the purchase fails at once. */
    public static void iabPurchase(String productId, String payload) {
        Services shell = services;
        if (shell == null) {
            onJavaCallback("iabResult:false");
            return;
        }
        shell.iabPurchase(productId, payload);
    }

    public static boolean shareFacebookAndroid() {
        Services shell = services;
        return shell != null && shell.shareFacebookAndroid();
    }

    /** The one way back into the native core; bound when the native library is loaded. */
    public static native void onJavaCallback(String message);
}
