package com.tarvolinqueste.lumora.test;

import com.tarvolinqueste.lumora.AndroidUtils;

import java.util.ArrayList;
import java.util.List;

/** The application shell of the bridge tests: it answers every call, or throws from each. */
public final class TestServices implements AndroidUtils.Services {
    public static final String DEVICE_ID = "android-test-device";

    private static final List<String> purchases = new ArrayList<>();
    private final boolean throwing;

    private TestServices(boolean throwing) {
        this.throwing = throwing;
    }

    public static void install(boolean throwing) {
        AndroidUtils.install(new TestServices(throwing));
    }

    public static void uninstall() {
        AndroidUtils.install(null);
    }

    /** Each purchase asked for since the last call, as "product|payload", one a line. */
    public static synchronized String takePurchases() {
        String taken = String.join("\n", purchases);
        purchases.clear();
        return taken;
    }

    /** Answers on the caller's thread, as a store that answers at once would. */
    public static void answerHere(String message) {
        AndroidUtils.onJavaCallback(message);
    }

    /** Answers from a thread of its own, as the billing library does, and waits until it has. */
    public static void answerFromThread(String[] messages) throws InterruptedException {
        Thread billing = new Thread(() -> {
            for (String message : messages) {
                AndroidUtils.onJavaCallback(message);
            }
        }, "billing");
        billing.start();
        billing.join();
    }

    @Override
    public String getDeviceID() {
        failIfThrowing();
        return DEVICE_ID;
    }

    @Override
    public void iabPurchase(String productId, String payload) {
        failIfThrowing();
        synchronized (TestServices.class) {
            purchases.add(productId + "|" + payload);
        }
    }

    @Override
    public boolean shareFacebookAndroid() {
        failIfThrowing();
        return true;
    }

    private void failIfThrowing() {
        if (throwing) {
            throw new IllegalStateException("the shell failed");
        }
    }
}
